#ifndef INFOCOMMAND_H
#define INFOCOMMAND_H

#include "clicommand.h"
#include "parseentiy.h"

#include <QJsonObject>

// calidra-cli info FILE...: one JSON object per file, an array for several.
class InfoCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("info"); }
    QString synopsis() const override { return QStringLiteral("FILE..."); }
    QString description() const override;

    static QJsonObject describe(const QString &file, const ParseEntiy &entiy);

protected:
    void addOptions(QCommandLineParser &parser) const override;
    int execute(const QCommandLineParser &parser, QTextStream &out, QTextStream &err) override;
};

#endif // INFOCOMMAND_H
