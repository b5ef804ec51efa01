// Draws the marker images the canvas stamps on pictures: the crosshairs of a
// shape's hottest, coldest and point spot, and the brackets and square of the
// whole image's extremes and centre. The canvas scales them down to 25 or 50
// pixels without smoothing, so every stroke is several sampling steps wide.
//
//   markers [output directory, default "res"]

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

QImage blank(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// 128 x 128: four arms from the edges to a ring around the centre.
QImage crosshair(const QColor &color)
{
    QImage image = blank(128);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(64, 64);
    const double stroke = 12;
    const double radius = 28;
    const double gap = radius + stroke / 2; // arms stop at the ring's outer edge
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRect(QRectF(0, centre.y() - stroke / 2, centre.x() - gap, stroke));
    painter.drawRect(
        QRectF(centre.x() + gap, centre.y() - stroke / 2, 128 - centre.x() - gap, stroke));
    painter.drawRect(QRectF(centre.x() - stroke / 2, 0, stroke, centre.y() - gap));
    painter.drawRect(
        QRectF(centre.x() - stroke / 2, centre.y() + gap, stroke, 128 - centre.y() - gap));
    QPainterPath ring;
    ring.addEllipse(centre, radius + stroke / 2, radius + stroke / 2);
    ring.addEllipse(centre, radius - stroke / 2, radius - stroke / 2);
    painter.drawPath(ring); // odd-even fill leaves the inner disc open
    return image;
}

// 534 x 534: an L-shaped bracket in each corner and a dot in the centre.
QImage brackets(const QColor &color)
{
    const int size = 534;
    const double stroke = 48;
    const double arm = 160;
    QImage image = blank(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    for (const bool right : {false, true}) {
        for (const bool bottom : {false, true}) {
            const double x = right ? size - arm : 0;
            const double y = bottom ? size - stroke : 0;
            painter.drawRect(QRectF(x, y, arm, stroke));
            const double vx = right ? size - stroke : 0;
            const double vy = bottom ? size - arm : 0;
            painter.drawRect(QRectF(vx, vy, stroke, arm));
        }
    }
    painter.drawEllipse(QPointF(size / 2.0, size / 2.0), 56, 56);
    return image;
}

// 534 x 534: a square outline with a short line out of the middle of each side.
QImage centreSquare(const QColor &color)
{
    const int size = 534;
    const double stroke = 32;
    const double half = 120; // half the square's side, to the stroke's middle
    const double tick = 110; // length of the lines outside the square
    const double c = size / 2.0;
    QImage image = blank(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, stroke, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(c - half, c - half, 2 * half, 2 * half));
    const double outer = half + stroke / 2;
    painter.drawLine(QPointF(c - outer - tick, c), QPointF(c - outer, c));
    painter.drawLine(QPointF(c + outer, c), QPointF(c + outer + tick, c));
    painter.drawLine(QPointF(c, c - outer - tick), QPointF(c, c - outer));
    painter.drawLine(QPointF(c, c + outer), QPointF(c, c + outer + tick));
    return image;
}

// Painted coverage becomes alpha over the exact colour, so that faded edge
// pixels keep the marker's colour instead of rounding towards another.
QImage inColor(const QImage &painted, const QColor &color)
{
    QImage image(painted.size(), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(painted.pixel(x, y));
            image.setPixel(
                x, y, alpha == 0 ? 0u : qRgba(color.red(), color.green(), color.blue(), alpha));
        }
    return image;
}

bool save(const QImage &painted, const QColor &color, const QDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    if (!inColor(painted, color).save(path, "PNG")) {
        std::fprintf(stderr, "markers: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QDir dir(args.size() > 1 ? args.at(1) : QStringLiteral("res"));
    if (!dir.exists()) {
        std::fprintf(stderr, "markers: no directory %s\n", qPrintable(dir.path()));
        return 1;
    }
    const struct
    {
        QImage (*draw)(const QColor &);
        QColor color;
        const char *name;
    } markers[] = {
        {crosshair, QColor(0x99, 0x00, 0x33), "max_cursor.png"},
        {crosshair, QColor(0x00, 0x66, 0x33), "min_cursor.png"},
        {crosshair, QColor(0x00, 0x66, 0xcc), "point_cursor.png"},
        {brackets, QColor(0xff, 0x00, 0x00), "ic_view_max_cursor.png"},
        {brackets, QColor(0x00, 0xff, 0x00), "ic_view_min_cursor.png"},
        {centreSquare, QColor(0xff, 0xff, 0xff), "ic_view_center_cursor.png"},
    };
    bool ok = true;
    for (const auto &marker : markers)
        ok &= save(marker.draw(marker.color), marker.color, dir, QLatin1String(marker.name));
    return ok ? 0 : 1;
}
