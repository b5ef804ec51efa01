#ifndef CLICALL_H
#define CLICALL_H

#include <QString>
#include <QStringList>

// A calidra-cli command run inside the test's own process, through the
// same entry point as the program, so that a failure stops in the debugger.
class CliCall
{
public:
    // args without the program name: {"measure", FILE, "--rect", ...}.
    static CliCall run(const QStringList &args);

    int status = -1;
    QString out;
    QString err;
};

#endif // CLICALL_H
