#ifndef SAMPLECOMMAND_H
#define SAMPLECOMMAND_H

#include <QStringList>
#include <QTextStream>

class SampleCommand
{
public:
    static int run(const QStringList &args, QTextStream &out, QTextStream &err);
};

#endif // SAMPLECOMMAND_H
