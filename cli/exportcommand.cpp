/*
 * Writes one file's temperature matrix to a file whose format follows from its name. The arguments
 * are checked first, and a mistake there ends with the usage line and status 2 before the input is
 * opened. After that come reading and writing, where a failure gives status 1. Success prints
 * nothing.
 */
#include "exportcommand.h"

#include "matrixexport.h"
#include "parsetools.h"
#include "rawmatrix.h"
#include "unitoption.h"

QString ExportCommand::description() const
{
    return QStringLiteral(
        "Writes the temperature matrix of FILE, one reading per cell, in the unit. By the "
        "name of OUT: .csv is text with one matrix row per line, the readings separated by "
        "commas, one decimal and '.' as decimal point; .tif or .tiff is a 32-bit "
        "floating-point TIFF of the matrix's width and height. The file is written under a "
        "temporary name and renamed when complete.");
}

void ExportCommand::addOptions(QCommandLineParser &parser) const
{
    addFileArgument(parser);
    parser.addOption(QCommandLineOption(QStringLiteral("o"),
                                        QStringLiteral("Output file, .csv, .tif or .tiff."),
                                        QStringLiteral("OUT")));
    parser.addOption(
        QCommandLineOption(QStringLiteral("unit"), UnitOption::description(), QStringLiteral("U")));
}

int ExportCommand::execute(const QCommandLineParser &parser, QTextStream &, QTextStream &err)
{
    QString problem;
    const QString file = oneFile(parser, problem);
    if (file.isEmpty())
        return usageError(err, problem);
    const QString output = parser.value(QStringLiteral("o"));
    // An option that is absent and one given an empty value both read as empty, so one test covers
    // them.
    if (output.isEmpty())
        return usageError(err, QStringLiteral("missing -o OUT.csv or OUT.tif"));
    // Checked here so that a wrong ending is a usage error, found before the input is parsed.
    if (matrixFormatFor(output) == MatrixFormat::Unknown) {
        return usageError(
            err, QStringLiteral("-o %1: the name must end in .csv, .tif or .tiff").arg(output));
    }
    // Celsius holds when --unit is not given, since parse is then not called.
    TempUnit unit = TempUnit::Celsius;
    if (parser.isSet(QStringLiteral("unit")) &&
        !UnitOption::parse(parser.value(QStringLiteral("unit")), unit)) {
        return usageError(err, QStringLiteral("--unit takes c, f or k, not '%1'")
                                   .arg(parser.value(QStringLiteral("unit"))));
    }

    // Tested apart from parsing so that a mistyped path is not reported as a bad JPEG.
    if (!ParseTools::fileExists(file))
        return fail(err, Unusable, file + QStringLiteral(" does not exist or is empty"));
    const ParseEntiy entiy = ParseTools::parseFile(file);
    if (!entiy.isValid())
        return fail(err, Unusable, file + QStringLiteral(" is not a usable radiometric JPEG"));
    QString error;
    // The message from writeMatrix is shown as it is, after the command's name.
    if (!writeMatrix(output, RawMatrix(entiy), unit, &error))
        return fail(err, Unusable, error);
    return Ok;
}
