// Writes the palette bar pictures shown beside the canvas, straight from the
// colour tables, so the bars can never drift from what the renderer draws.
//
//   palettebars [OUTDIR]      (default: res)

#include "colortables.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTextStream>

#include <cstdio>

namespace {

constexpr int BarWidth = 10;
constexpr int BarHeight = 256;

// Hottest colour at the top: row y shows entry 255 - y.
QImage paletteBar(const ColorLutPalette &table)
{
    QImage bar(BarWidth, BarHeight, QImage::Format_ARGB32);
    for (int y = 0; y < BarHeight; ++y) {
        const ColorLutEntry &e = table[std::size_t(255 - y)];
        QRgb *line = reinterpret_cast<QRgb *>(bar.scanLine(y));
        for (int x = 0; x < BarWidth; ++x)
            line[x] = qRgba(e[0], e[1], e[2], 255);
    }
    return bar;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    if (args.size() > 1 || (args.size() == 1 && args.first().startsWith(QLatin1Char('-')))) {
        err << "usage: palettebars [OUTDIR]\n";
        return 2;
    }
    const QDir dir(args.isEmpty() ? QStringLiteral("res") : args.first());
    if (!QDir().mkpath(dir.path())) {
        err << "palettebars: cannot create " << dir.path() << "\n";
        return 1;
    }

    const char *const names[ColorLutCount] = {"ic_spectrum.png", "ic_iron.png", "ic_cool.png",
                                              "ic_white.png", "ic_black.png"};
    for (int p = 0; p < ColorLutCount; ++p) {
        const QString path = dir.filePath(QString::fromLatin1(names[p]));
        if (!paletteBar(colorLutTable[std::size_t(p)]).save(path, "PNG")) {
            err << "palettebars: cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
