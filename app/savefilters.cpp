/*
 * Ties the save dialog's filter texts to kinds of output and back. The dialog returns only the
 * chosen text, so kindOf finds the kind by comparing it with what text() builds for the same
 * language, and withSuffix then completes the name.
 */
#include "savefilters.h"

#include "languagechoice.h"
#include "matrixexport.h"

namespace {

const SaveKind Kinds[] = {SaveKind::Picture, SaveKind::Measurements, SaveKind::Temperatures};

} // namespace

QStringList SaveFilters::texts(int language)
{
    QStringList filters;
    for (const SaveKind kind : Kinds)
        filters.append(text(kind, language));
    return filters;
}

QString SaveFilters::text(SaveKind kind, int language)
{
    const bool english = language == LanguageChoice::English;
    // Picture leaves the switch for the shared return below, its text needing no translation.
    switch (kind) {
    case SaveKind::Picture:
        break;
    case SaveKind::Measurements:
        return english ? QStringLiteral("Measurements (*.csv)")
                       : QStringLiteral("测量结果 (*.csv)");
    case SaveKind::Temperatures:
        return english ? QStringLiteral("Temperatures (*.csv *.tif)")
                       : QStringLiteral("温度 (*.csv *.tif)");
    }
    return QStringLiteral("JPEG(*.jpg)");
}

SaveKind SaveFilters::kindOf(const QString &filter, int language)
{
    for (const SaveKind kind : Kinds)
        if (filter == text(kind, language))
            return kind;
    return SaveKind::Picture;
}

QString SaveFilters::withSuffix(const QString &path, SaveKind kind)
{
    const MatrixFormat format = matrixFormatFor(path);
    // Measurements accept Csv alone, Temperatures each format but Unknown. The ending is appended,
    // not swapped: "spot.txt", if Unknown, becomes "spot.txt.csv".
    const bool known = kind == SaveKind::Measurements ? format == MatrixFormat::Csv
                                                      : format != MatrixFormat::Unknown;
    if (kind == SaveKind::Picture || known)
        return path;
    return path + QStringLiteral(".csv");
}
