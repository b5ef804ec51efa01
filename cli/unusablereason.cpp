/*
 * Finds the first reason that applies, from facts about the file itself, through the reader's own
 * message, to the state of the record. The order matters, as each test relies on the earlier ones
 * having failed.
 */
#include "unusablereason.h"

#include "parsetools.h"

#include <QFileInfo>

QString unusableReason(const QString &path, const ParseEntiy &entiy)
{
    if (entiy.isValid())
        return QString();
    const QFileInfo file(path);
    // Comes before the size test, because a missing file also reports size 0.
    if (!file.exists())
        return QStringLiteral("no such file");
    if (file.isDir())
        return QStringLiteral("a folder, not a file");
    if (file.size() == 0)
        return QStringLiteral("empty file");
    if (!entiy.failure.isEmpty())
        return entiy.failure;
    if (!ParseTools::checkJpeg(path))
        return QStringLiteral("not a JPEG file");

    // The reader fills the record section by section and stops at the first
    // one that falls short, so the last section present tells where.
    const qint64 tempCells = qint64(entiy.tempWidth) * entiy.tempHeight;
    // Info follows the grey image, so its presence shows that a grey image without size was read
    // as empty, not missing.
    const bool infoRead = entiy.info.infoLength != 0;
    const bool greyRead = entiy.greyWidth != 0 || entiy.greyHeight != 0 || infoRead;
    if (tempCells == 0) {
        return entiy.tempWidth == 0 && entiy.tempHeight == 0 && !greyRead
                   ? QStringLiteral("the file ends before the temperature matrix")
                   : QStringLiteral("the temperature matrix is empty");
    }
    // Two bytes per cell: 240 x 320 needs 153600.
    if (qint64(entiy.tempData.size()) != 2 * tempCells)
        return QStringLiteral("the temperature matrix is cut short");
    const qint64 greyCells = qint64(entiy.greyWidth) * entiy.greyHeight;
    if (greyCells == 0) {
        return greyRead ? QStringLiteral("the grey image is empty")
                        : QStringLiteral("the file ends before the grey image");
    }
    if (qint64(entiy.greyData.size()) != greyCells)
        return QStringLiteral("the grey image is cut short");
    return QStringLiteral("the thermal picture cannot be decoded");
}
