#include "rendercommand.h"

#include "clitool.h"

int RenderCommand::run(const QStringList &, QTextStream &, QTextStream &err)
{
    err << "calidra-cli: render is not available yet\n";
    return CliTool::UsageError;
}
