/*
 * Declares the command's name, help texts, options and the execute() that does the work. The class
 * adds no fields of its own, so what a run does depends on its parser alone.
 */
#ifndef SAMPLECOMMAND_H
#define SAMPLECOMMAND_H

#include "clicommand.h"

// calidra-cli sample -o FILE: a synthetic radiometric JPEG.
class SampleCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("sample"); }
    QString synopsis() const override
    {
        return QStringLiteral("-o FILE [--no-photo] [--seed N] [--frame WxH] [--photo WxH]");
    }
    QString description() const override;

protected:
    void addOptions(QCommandLineParser &parser) const override;
    int execute(const QCommandLineParser &parser, QTextStream &out, QTextStream &err) override;
};

#endif // SAMPLECOMMAND_H
