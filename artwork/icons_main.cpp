// Draws the window's icon set and the application icon from vector paths, so
// every glyph shares one stroke, one margin and one style and can be redrawn
// at will instead of being patched pixel by pixel.
//
//   icons [OUTDIR]      (default: the res/ directory next to this tool's sources)

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <functional>

namespace {

// Glyphs are drawn on a 64 x 64 grid. The tool bar shows them at 35 x 35, so a
// 5 px stroke keeps close to 3 px there; the title-bar buttons shrink them to
// 18 x 18 and get a heavier stroke to stay visible.
constexpr int GlyphSize = 64;
constexpr qreal Stroke = 5.0;
constexpr qreal TitleStroke = 7.0;

// Blue of the emblem, also the base of the application icon.
const QColor EmblemBlue(18, 150, 219);

using Glyph = std::function<void(QPainter &)>;

QPen glyphPen(const QColor &color, qreal width = Stroke)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void strokePath(QPainter &p, const QPainterPath &path, qreal width = Stroke)
{
    p.setPen(glyphPen(Qt::white, width));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// Crosshair: a small square with a tick on each side.
void drawPoint(QPainter &p)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(24.5, 24.5, 15, 15), 1.5, 1.5);
    const qreal inner = 16.5, outer = 7.5;
    path.moveTo(32, outer);
    path.lineTo(32, inner);
    path.moveTo(32, 64 - outer);
    path.lineTo(32, 64 - inner);
    path.moveTo(outer, 32);
    path.lineTo(inner, 32);
    path.moveTo(64 - outer, 32);
    path.lineTo(64 - inner, 32);
    strokePath(p, path);
}

void drawLine(QPainter &p)
{
    QPainterPath path;
    path.moveTo(14, 14);
    path.lineTo(50, 50);
    strokePath(p, path, Stroke + 1.5);
}

void drawRect(QPainter &p)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(10.5, 16.5, 43, 31), 2.5, 2.5);
    strokePath(p, path);
}

void drawOval(QPainter &p)
{
    QPainterPath path;
    path.addEllipse(QRectF(8.5, 14.5, 47, 35));
    strokePath(p, path);
}

// A hand-drawn looking squiggle: uneven loops, not a sine.
void drawIrregular(QPainter &p)
{
    QPainterPath path;
    path.moveTo(9, 41);
    path.cubicTo(12, 27, 20, 21, 25, 28);
    path.cubicTo(29, 34, 29, 45, 36, 44);
    path.cubicTo(43, 43, 42, 26, 48, 21);
    path.cubicTo(52, 18, 56, 22, 55, 29);
    strokePath(p, path);
}

// Undo: a hook that leaves to the right and returns, arrowhead at the upper left.
void drawBack(QPainter &p)
{
    QPainterPath shaft;
    shaft.moveTo(14, 24);
    shaft.lineTo(38, 24);
    shaft.cubicTo(47.5, 24, 53, 30.5, 53, 37.5);
    shaft.cubicTo(53, 44.5, 47.5, 51, 38, 51);
    shaft.lineTo(22, 51);
    QPainterPath head;
    head.moveTo(24, 13.5);
    head.lineTo(13.5, 24);
    head.lineTo(24, 34.5);
    strokePath(p, shaft);
    strokePath(p, head);
}

// Waste bin: lid with a handle, tapered body, two ribs.
void drawClear(QPainter &p)
{
    QPainterPath path;
    path.moveTo(11, 18);
    path.lineTo(53, 18);
    path.moveTo(25, 18);
    path.lineTo(25, 14);
    path.quadTo(25, 11, 28, 11);
    path.lineTo(36, 11);
    path.quadTo(39, 11, 39, 14);
    path.lineTo(39, 18);
    path.moveTo(16.5, 18);
    path.lineTo(19.5, 50);
    path.quadTo(20, 54, 24, 54);
    path.lineTo(40, 54);
    path.quadTo(44, 54, 44.5, 50);
    path.lineTo(47.5, 18);
    path.moveTo(27.5, 27);
    path.lineTo(28.5, 45);
    path.moveTo(36.5, 27);
    path.lineTo(35.5, 45);
    strokePath(p, path);
}

void drawHide(QPainter &p)
{
    QPainterPath path;
    path.moveTo(13, 32);
    path.lineTo(51, 32);
    strokePath(p, path, TitleStroke);
}

void drawClose(QPainter &p)
{
    QPainterPath path;
    path.moveTo(16, 16);
    path.lineTo(48, 48);
    path.moveTo(48, 16);
    path.lineTo(16, 48);
    strokePath(p, path, TitleStroke);
}

QImage transparentGlyph(const Glyph &glyph)
{
    QImage image(GlyphSize, GlyphSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    glyph(p);
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The active tool: the same glyph on an opaque black square, saved without alpha.
QImage selectedGlyph(const Glyph &glyph)
{
    QImage image(GlyphSize, GlyphSize, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    glyph(p);
    return image;
}

// Viewfinder corners around a flame, on the 128 grid: the camera that sees heat.
QPainterPath emblemCorners()
{
    QPainterPath path;
    const qreal lo = 29, hi = 99, arm = 17;
    path.moveTo(lo, lo + arm);
    path.lineTo(lo, lo);
    path.lineTo(lo + arm, lo);
    path.moveTo(hi - arm, lo);
    path.lineTo(hi, lo);
    path.lineTo(hi, lo + arm);
    path.moveTo(hi, hi - arm);
    path.lineTo(hi, hi);
    path.lineTo(hi - arm, hi);
    path.moveTo(lo + arm, hi);
    path.lineTo(lo, hi);
    path.lineTo(lo, hi - arm);
    return path;
}

QPainterPath emblemFlame()
{
    QPainterPath path;
    path.moveTo(67, 32);
    path.cubicTo(70, 46, 85, 54, 85, 73);
    path.cubicTo(85, 86, 75.5, 95, 64, 95);
    path.cubicTo(52.5, 95, 43, 86, 43, 74);
    path.cubicTo(43, 64, 47, 56, 52, 49);
    path.cubicTo(53, 58, 56, 64, 61, 67);
    path.cubicTo(57, 54, 58, 42, 67, 32);
    path.closeSubpath();
    // Inner tongue, left open so the flame reads as fire rather than a drop.
    path.moveTo(64, 63);
    path.cubicTo(67, 70, 73, 73.5, 73, 80);
    path.cubicTo(73, 85, 69, 88, 64, 88);
    path.cubicTo(59, 88, 55, 85, 55, 80.5);
    path.cubicTo(55, 74.5, 60, 70, 64, 63);
    path.closeSubpath();
    return path;
}

QRectF emblemTile()
{
    return QRectF(4, 4, 120, 120);
}

constexpr qreal EmblemTileRadius = 27;
constexpr qreal EmblemStroke = 9;

// Title-bar emblem: one flat blue tile with the glyph cut out, so it takes the
// colour of whatever lies behind it.
QImage emblem()
{
    QImage image(128, 128, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(EmblemBlue);
    p.drawRoundedRect(emblemTile(), EmblemTileRadius, EmblemTileRadius);
    p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    p.setPen(glyphPen(Qt::black, EmblemStroke));
    p.setBrush(Qt::NoBrush);
    p.drawPath(emblemCorners());
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPath(emblemFlame());
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Desktop icon: the same design as a lit tile with a white glyph, drawn at any
// size from the 128 grid.
QImage appIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 128.0, size / 128.0);
    QLinearGradient fill(0, 4, 0, 124);
    fill.setColorAt(0, EmblemBlue.lighter(118));
    fill.setColorAt(1, EmblemBlue.darker(118));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(emblemTile(), EmblemTileRadius, EmblemTileRadius);
    p.setPen(glyphPen(Qt::white, EmblemStroke));
    p.setBrush(Qt::NoBrush);
    p.drawPath(emblemCorners());
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(emblemFlame());
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QString defaultOutDir()
{
    return QFileInfo(QStringLiteral(__FILE__)).absoluteDir().filePath(QStringLiteral("../res"));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    if (args.size() > 1 || (args.size() == 1 && args.first().startsWith(QLatin1Char('-')))) {
        err << "usage: icons [OUTDIR]\n";
        return 2;
    }
    const QDir dir(QDir::cleanPath(args.isEmpty() ? defaultOutDir() : args.first()));
    if (!QDir().mkpath(dir.path())) {
        err << "icons: cannot create " << dir.path() << "\n";
        return 1;
    }

    struct Tool
    {
        const char *name;
        Glyph glyph;
        bool selectable;
    };
    const Tool tools[] = {
        {"point", drawPoint, true},  {"line", drawLine, true},           {"rect", drawRect, true},
        {"oval", drawOval, true},    {"irregular", drawIrregular, true}, {"back", drawBack, false},
        {"clear", drawClear, false},
    };

    QList<QPair<QString, QImage>> out;
    for (const Tool &t : tools) {
        const QString base = QStringLiteral("ic_%1_").arg(QLatin1String(t.name));
        out.append({base + QStringLiteral("normal.png"), transparentGlyph(t.glyph)});
        if (t.selectable)
            out.append({base + QStringLiteral("select.png"), selectedGlyph(t.glyph)});
    }
    out.append({QStringLiteral("ic_hide.png"), transparentGlyph(drawHide)});
    out.append({QStringLiteral("ic_close.png"), transparentGlyph(drawClose)});
    out.append({QStringLiteral("ic_app_icon2.png"), emblem()});
    out.append({QStringLiteral("calidra.png"), appIcon(128)});
    out.append({QStringLiteral("calidra-48.png"), appIcon(48)});
    out.append({QStringLiteral("calidra-256.png"), appIcon(256)});

    for (const auto &entry : out) {
        const QString path = dir.filePath(entry.first);
        if (!entry.second.save(path, "PNG")) {
            err << "icons: cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
