#ifndef RENDERCOMMAND_H
#define RENDERCOMMAND_H

#include "clicommand.h"

// calidra-cli render FILE -o OUT.png: the picture the viewer shows, as PNG.
class RenderCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("render"); }
    QString synopsis() const override
    {
        return QStringLiteral("FILE -o OUT.png [--palette N] [--fuse R] [--thermal-only] "
                              "[--range LO:HI|auto] [--unit c|f|k] [--legend]");
    }
    QString description() const override;

protected:
    void addOptions(QCommandLineParser &parser) const override;
    int execute(const QCommandLineParser &parser, QTextStream &out, QTextStream &err) override;
};

#endif // RENDERCOMMAND_H
