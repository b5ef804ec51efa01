/*
 * Renders one file to a PNG. execute() settles the options first, then parses the file, lets
 * RenderOptions make the picture, adds the scale bar if asked, and saves. Wrong arguments end in a
 * usage error before the file is opened; trouble with the file, the rendering or the saving ends
 * in Unusable.
 */
#include "rendercommand.h"

#include "parsetools.h"
#include "rangelegend.h"
#include "renderoptions.h"

#include <QImage>

QString RenderCommand::description() const
{
    // By the formula in this text, a reading of 30 on the scale 20:40 takes entry floor(10 / 20 *
    // 255 + 0.5) = 128.
    return QStringLiteral(
        "Writes the picture the viewer shows for FILE (the grey image through the palette, "
        "blended with the visible photo when the file has one) as PNG. Palette and fusion rate "
        "default to the "
        "file's own. With --range the palette picture is made from the temperature matrix "
        "on that scale instead: a reading t in the unit takes palette entry "
        "floor((t - LO) / (HI - LO) * 255 + 0.5), clamped to the first and last; the "
        "picture, of the matrix's size, is then blended with the photo as usual. --legend "
        "(with --range) adds the scale bar to the right of the picture with LO and HI "
        "written at its ends.");
}

void RenderCommand::addOptions(QCommandLineParser &parser) const
{
    addFileArgument(parser);
    parser.addOption(QCommandLineOption(QStringLiteral("o"), QStringLiteral("Output PNG file."),
                                        QStringLiteral("OUT.png")));
    // False leaves "common" out of the help, and execute() passes the same value when parsing; the
    // two must agree.
    RenderOptions::addOptions(parser, false);
    parser.addOption(QCommandLineOption(
        QStringLiteral("legend"), QStringLiteral("Add the scale bar of --range to the right.")));
}

int RenderCommand::execute(const QCommandLineParser &parser, QTextStream &, QTextStream &err)
{
    QString problem;
    const QString file = oneFile(parser, problem);
    if (file.isEmpty())
        return usageError(err, problem);
    const QString output = parser.value(QStringLiteral("o"));
    // An option that was not given has an empty value, so this covers both a missing -o and an
    // empty one.
    if (output.isEmpty())
        return usageError(err, QStringLiteral("missing -o OUT.png"));
    RenderOptions options;
    QString error;
    if (!RenderOptions::fromParser(parser, false, options, error))
        return usageError(err, error);
    const bool legend = parser.isSet(QStringLiteral("legend"));
    // The stored grey image comes with no scale to show.
    if (legend && options.range().mode() == RangeOption::Mode::Stored)
        return usageError(err, QStringLiteral("--legend needs --range"));

    if (!ParseTools::fileExists(file))
        return fail(err, Unusable, file + QStringLiteral(" does not exist or is empty"));
    const ParseEntiy entiy = ParseTools::parseFile(file);
    if (!entiy.isValid())
        return fail(err, Unusable, file + QStringLiteral(" is not a usable radiometric JPEG"));

    TemperatureRange range;
    QString why;
    // render() also fills range with the scale it used, which the legend needs for its end labels.
    QImage picture = options.render(entiy, range, why);
    if (picture.isNull())
        return fail(err, Unusable, file + QLatin1Char(' ') + why);
    // Added after the blend, so the photo does not cover the bar. It asks paletteFor() for the
    // palette just as render() does, which keeps bar and picture in the same colours.
    if (legend)
        picture = withLegend(picture, options.paletteFor(entiy), range);
    // The format is named outright, so the file is PNG whatever its extension.
    if (!picture.save(output, "PNG"))
        return fail(err, Unusable, QStringLiteral("cannot write ") + output);
    return Ok;
}
