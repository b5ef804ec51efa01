#ifndef INFOCOMMAND_H
#define INFOCOMMAND_H

#include "parseentiy.h"

#include <QJsonObject>
#include <QStringList>
#include <QTextStream>

// calidra-cli info FILE...: one JSON object per file, an array for several.
class InfoCommand
{
public:
    static int run(const QStringList &args, QTextStream &out, QTextStream &err);
    static QJsonObject describe(const QString &file, const ParseEntiy &entiy);
};

#endif // INFOCOMMAND_H
