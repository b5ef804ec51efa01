#ifndef RENDERCOMMAND_H
#define RENDERCOMMAND_H

#include <QStringList>
#include <QTextStream>

class RenderCommand
{
public:
    static int run(const QStringList &args, QTextStream &out, QTextStream &err);
};

#endif // RENDERCOMMAND_H
