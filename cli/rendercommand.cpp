#include "rendercommand.h"

#include "colortables.h"
#include "fusion.h"
#include "paletterender.h"
#include "parsetools.h"

#include <QImage>

namespace {

bool takeInt(const QString &text, int low, int high, int &value)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < low || v > high)
        return false;
    value = v;
    return true;
}

} // namespace

QString RenderCommand::description() const
{
    return QStringLiteral("Writes the picture the viewer shows for FILE (the grey image through "
                          "the palette, blended with the visible photo when the file has one) as "
                          "PNG. Palette and fusion rate default to the file's own.");
}

void RenderCommand::addOptions(QCommandLineParser &parser) const
{
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A radiometric JPEG."));
    parser.addOption(QCommandLineOption(QStringLiteral("o"), QStringLiteral("Output PNG file."),
                                        QStringLiteral("OUT.png")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("palette"),
        QStringLiteral("0 SPECTRA, 1 IRON, 2 COOL, 3 WHITEHOT, 4 BLACKHOT."), QStringLiteral("N")));
    parser.addOption(QCommandLineOption(QStringLiteral("fuse"),
                                        QStringLiteral("Share of the palette picture, 0 to 100."),
                                        QStringLiteral("R")));
    parser.addOption(QCommandLineOption(QStringLiteral("thermal-only"),
                                        QStringLiteral("The palette picture alone, no photo.")));
}

int RenderCommand::execute(const QCommandLineParser &parser, QTextStream &, QTextStream &err)
{
    const QStringList files = parser.positionalArguments();
    if (files.isEmpty())
        return usageError(err, QStringLiteral("missing FILE"));
    if (files.size() > 1)
        return usageError(err, QStringLiteral("only one FILE may be given"));
    const QString file = files.first();
    const QString output = parser.value(QStringLiteral("o"));
    if (output.isEmpty())
        return usageError(err, QStringLiteral("missing -o OUT.png"));
    int palette = 0;
    const bool paletteGiven = parser.isSet(QStringLiteral("palette"));
    // The viewer's selector offers exactly these; a file may carry others.
    if (paletteGiven &&
        !takeInt(parser.value(QStringLiteral("palette")), 0, ColorLutCount - 1, palette)) {
        return usageError(
            err, QStringLiteral("--palette needs a number from 0 to %1").arg(ColorLutCount - 1));
    }
    int fuseRate = 0;
    const bool fuseGiven = parser.isSet(QStringLiteral("fuse"));
    if (fuseGiven && !takeInt(parser.value(QStringLiteral("fuse")), 0, 100, fuseRate))
        return usageError(err, QStringLiteral("--fuse needs a number from 0 to 100"));
    const bool thermalOnly = parser.isSet(QStringLiteral("thermal-only"));

    if (!ParseTools::fileExists(file))
        return fail(err, Unusable, file + QStringLiteral(" does not exist or is empty"));
    const ParseEntiy entiy = ParseTools::parseFile(file);
    if (!entiy.isValid())
        return fail(err, Unusable, file + QStringLiteral(" is not a usable radiometric JPEG"));
    const QImage thermal = renderPalette(entiy.greyData, entiy.greyWidth, entiy.greyHeight,
                                         paletteGiven ? palette : entiy.info.colorLut);
    // A file without a photo shows its palette picture, as in the viewer.
    const bool fuse = !thermalOnly && entiy.cameraImage.sizeInBytes() > 0;
    const QImage picture =
        fuse ? fuseImages(entiy.cameraImage, thermal, fuseGiven ? fuseRate : entiy.info.fuseRate)
             : thermal;
    if (picture.isNull())
        return fail(err, Unusable, file + QStringLiteral(" gave no picture"));
    if (!picture.save(output, "PNG"))
        return fail(err, Unusable, QStringLiteral("cannot write ") + output);
    return Ok;
}
