#ifndef VIEWERARGUMENTS_H
#define VIEWERARGUMENTS_H

#include <QString>
#include <QStringList>

// The viewer's command line: --help, --version and one optional FILE. Parsed
// before any application object exists, so that help and version need no
// display; Qt's own options pass through to the application object.
class ViewerArguments
{
public:
    enum class Outcome { Run, Exit };

    struct Result
    {
        Outcome outcome = Outcome::Run;
        int exitCode = 0;
        QString file;   // absolute path of the file to open; empty for none
        QString output; // for stdout
        QString error;  // for stderr
    };

    static constexpr int Ok = 0;
    static constexpr int Unusable = 1;
    static constexpr int UsageError = 2;

    // arguments as the program got them, its name first; language as the
    // language selector's index.
    static Result parse(const QStringList &arguments, int language);
};

#endif // VIEWERARGUMENTS_H
