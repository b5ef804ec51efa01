#ifndef SAVEBYTES_H
#define SAVEBYTES_H

#include <QByteArray>
#include <QString>

// Writes the bytes under a temporary name and renames it to path, so that a
// failed write never leaves half a file. On failure error (if given) says
// why, naming the file.
bool saveBytes(const QString &path, const QByteArray &bytes, QString *error);

#endif // SAVEBYTES_H
