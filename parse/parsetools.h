#ifndef PARSETOOLS_H
#define PARSETOOLS_H

#include "parseentiy.h"

#include <QByteArray>
#include <QObject>
#include <QString>

// Splits a radiometric JPEG into its sections. Never instantiated; every call
// is independent and safe from any thread.
class ParseTools : public QObject
{
    Q_OBJECT
public:
    ParseTools() = delete;

    static ParseEntiy parseFile(const QString &path);
    // The same reading over bytes already in memory; a start other than
    // FF D8 FF is "not a JPEG" as for a file.
    static ParseEntiy parseData(const QByteArray &bytes);
    static bool checkJpeg(const QString &path);
    static bool fileExists(const QString &path);
    static quint16 bytesToUShort(const QByteArray &bytes);
    static qint32 bytesToInt(const QByteArray &bytes);

    // Fills the device-information record from a body of any length; fields
    // the body does not reach are zero.
    static IrInfo decodeInfo(const QByteArray &body, int infoLength);
};

#endif // PARSETOOLS_H
