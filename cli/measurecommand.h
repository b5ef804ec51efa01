#ifndef MEASURECOMMAND_H
#define MEASURECOMMAND_H

#include "clicommand.h"

// calidra-cli measure FILE SHAPE...: the statistics the viewer works out for
// shapes, with the shapes given in matrix cells.
class MeasureCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("measure"); }
    QString synopsis() const override
    {
        return QStringLiteral("FILE SHAPE... [--unit c|f|k] [--format json|csv]");
    }
    QString description() const override;

protected:
    void addOptions(QCommandLineParser &parser) const override;
    int execute(const QCommandLineParser &parser, QTextStream &out, QTextStream &err) override;
};

#endif // MEASURECOMMAND_H
