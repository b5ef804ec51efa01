#include "samplecommand.h"

#include "clitool.h"

int SampleCommand::run(const QStringList &, QTextStream &, QTextStream &err)
{
    err << "calidra-cli: sample is not available yet\n";
    return CliTool::UsageError;
}
