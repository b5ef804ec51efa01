/*
 * Chains open, write and commit so that the first failure, a short write included, skips the rest
 * and gets reported.
 */
#include "savebytes.h"

#include <QSaveFile>

bool saveBytes(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = QStringLiteral("cannot write '%1': %2").arg(path, file.errorString());
    return false;
}
