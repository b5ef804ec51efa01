/*
 * Ties the export subcommand to the shared CliCommand interface: its name and usage line are
 * answered inline, while the help text, the options and the work itself are overrides defined
 * elsewhere.
 */
#ifndef EXPORTCOMMAND_H
#define EXPORTCOMMAND_H

#include "clicommand.h"

// calidra-cli export FILE -o OUT.csv|OUT.tif: the temperature matrix as data.
class ExportCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("export"); }
    QString synopsis() const override
    {
        return QStringLiteral("FILE -o OUT.csv|OUT.tif [--unit c|f|k]");
    }
    QString description() const override;

protected:
    void addOptions(QCommandLineParser &parser) const override;
    int execute(const QCommandLineParser &parser, QTextStream &out, QTextStream &err) override;
};

#endif // EXPORTCOMMAND_H
