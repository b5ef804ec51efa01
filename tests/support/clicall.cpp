/*
 * Hands CliTool two in-memory streams, flushed before returning so that both strings hold all the
 * output.
 */
#include "clicall.h"

#include "clitool.h"

#include <QTextStream>

CliCall CliCall::run(const QStringList &args)
{
    CliCall call;
    QTextStream out(&call.out);
    QTextStream err(&call.err);
    call.status = CliTool::run(QStringList{QStringLiteral("calidra-cli")} + args, out, err);
    out.flush();
    err.flush();
    return call;
}
