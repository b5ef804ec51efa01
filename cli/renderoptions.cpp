/*
 * Holds the picture options shared by rendering commands: declares them, reads them from the
 * parser, and makes the picture they describe. fromParser() has to succeed before render() is
 * used, and it stops at the first bad value, possibly with earlier options already stored.
 * render() colours either the stored grey image or the temperature matrix, then blends in the
 * photo where there is one and it is wanted.
 */
#include "renderoptions.h"

#include "colortables.h"
#include "fusion.h"
#include "paletterender.h"
#include "rangerender.h"
#include "unitoption.h"

namespace {

// Both bounds are allowed values. On failure value is left alone, so the caller's default
// survives.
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

// Here withCommon only changes the help text; whether "common" is accepted depends on the flag
// given to fromParser().
void RenderOptions::addOptions(QCommandLineParser &parser, bool withCommon)
{
    parser.addOption(QCommandLineOption(
        QStringLiteral("palette"),
        QStringLiteral("0 SPECTRA, 1 IRON, 2 COOL, 3 WHITEHOT, 4 BLACKHOT."), QStringLiteral("N")));
    parser.addOption(QCommandLineOption(QStringLiteral("fuse"),
                                        QStringLiteral("Share of the palette picture, 0 to 100."),
                                        QStringLiteral("R")));
    parser.addOption(QCommandLineOption(QStringLiteral("thermal-only"),
                                        QStringLiteral("The palette picture alone, no photo.")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("range"), RangeOption::description(withCommon), QStringLiteral("LO:HI")));
    parser.addOption(
        QCommandLineOption(QStringLiteral("unit"), UnitOption::description(), QStringLiteral("U")));
}

bool RenderOptions::fromParser(const QCommandLineParser &parser, bool withCommon,
                               RenderOptions &options, QString &error)
{
    // The viewer's selector offers exactly these; a file may carry others.
    if (parser.isSet(QStringLiteral("palette")) &&
        !takeInt(parser.value(QStringLiteral("palette")), 0, ColorLutCount - 1, options.palette)) {
        error = QStringLiteral("--palette needs a number from 0 to %1").arg(ColorLutCount - 1);
        return false;
    }
    if (parser.isSet(QStringLiteral("fuse")) &&
        !takeInt(parser.value(QStringLiteral("fuse")), 0, 100, options.fuseRate)) {
        error = QStringLiteral("--fuse needs a number from 0 to 100");
        return false;
    }
    options.paletteOnly = parser.isSet(QStringLiteral("thermal-only"));
    if (parser.isSet(QStringLiteral("unit")) &&
        !UnitOption::parse(parser.value(QStringLiteral("unit")), options.tempUnit)) {
        error = QStringLiteral("--unit takes c, f or k, not '%1'")
                    .arg(parser.value(QStringLiteral("unit")));
        return false;
    }
    // Without --range this is true at once and rangeOption keeps its mode, Stored unless set
    // otherwise. RangeOption::parse() writes its own error text.
    return !parser.isSet(QStringLiteral("range")) ||
           RangeOption::parse(parser.value(QStringLiteral("range")), withCommon,
                              options.rangeOption, error);
}

QImage RenderOptions::render(const ParseEntiy &entiy, TemperatureRange &range,
                             QString &problem) const
{
    const int chosenPalette = paletteFor(entiy);
    QImage thermal;
    // This branch leaves range untouched, so a caller must not read a scale from it in Stored
    // mode.
    if (rangeOption.mode() == RangeOption::Mode::Stored) {
        thermal = renderPalette(entiy.greyData, entiy.greyWidth, entiy.greyHeight, chosenPalette);
    } else {
        qint16 lowest = 0;
        qint16 highest = 0;
        switch (rangeOption.mode()) {
        case RangeOption::Mode::Fixed:
            range = TemperatureRange(rangeOption.low(), rangeOption.high(), tempUnit);
            break;
        case RangeOption::Mode::Common:
            // One file cannot supply this scale, so common has to be set before render() is
            // called.
            range = common;
            break;
        // Stored was handled above, which leaves Auto here. If matrixLimits() finds no limits,
        // range stays as the caller passed it.
        default:
            if (matrixLimits(entiy.tempData, entiy.tempWidth, entiy.tempHeight, lowest, highest))
                range = TemperatureRange::fromTenths(lowest, highest, tempUnit);
            break;
        }
        thermal =
            renderRange(entiy.tempData, entiy.tempWidth, entiy.tempHeight, chosenPalette, range);
    }
    // A file without a photo shows its palette picture, as in the viewer.
    const bool fuse = !paletteOnly && entiy.cameraImage.sizeInBytes() > 0;
    // A negative rate stands for "not given" and falls back to the file's own. --fuse 0 passes
    // takeInt() and counts as a choice, so 0 is used even if the file says 50.
    const QImage picture = fuse ? fuseImages(entiy.cameraImage, thermal,
                                             fuseRate >= 0 ? fuseRate : entiy.info.fuseRate)
                                : thermal;
    // The null picture is what signals failure; problem is written only in that case.
    if (picture.isNull())
        problem = QStringLiteral("gave no picture");
    return picture;
}
