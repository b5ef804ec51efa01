#include "samplecommand.h"

#include "clitool.h"
#include "samplegenerator.h"

#include <QSaveFile>

namespace {

const char Usage[] = "usage: calidra-cli sample -o FILE [--no-photo] [--seed N]";

// Digits only: toUInt() alone would also take "+5" and " 5".
bool parseSeed(const QString &text, quint32 &seed)
{
    if (text.isEmpty() || text.size() > 10)
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    bool ok = false;
    seed = text.toUInt(&ok);
    return ok;
}

} // namespace

int SampleCommand::run(const QStringList &args, QTextStream &, QTextStream &err)
{
    QString path;
    quint32 seed = 1;
    bool withPhoto = true;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg == QLatin1String("--no-photo")) {
            withPhoto = false;
        } else if (arg == QLatin1String("-o") || arg == QLatin1String("--seed")) {
            if (i + 1 >= args.size()) {
                err << "calidra-cli sample: " << arg << " needs a value; " << Usage << "\n";
                return CliTool::UsageError;
            }
            const QString value = args[++i];
            if (arg == QLatin1String("-o")) {
                path = value;
            } else if (!parseSeed(value, seed)) {
                err << "calidra-cli sample: --seed takes an integer from 0 to 4294967295, not '"
                    << value << "'\n";
                return CliTool::UsageError;
            }
        } else {
            err << "calidra-cli sample: unexpected argument '" << arg << "'; " << Usage << "\n";
            return CliTool::UsageError;
        }
    }
    if (path.isEmpty()) {
        err << "calidra-cli sample: missing -o FILE; " << Usage << "\n";
        return CliTool::UsageError;
    }

    const QByteArray bytes = SampleGenerator::generate(seed, withPhoto);
    if (bytes.isEmpty()) {
        err << "calidra-cli sample: cannot encode JPEG (image format plugin missing?)\n";
        return CliTool::Unusable;
    }
    // Written aside and renamed, so a failed write never leaves half a file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        err << "calidra-cli sample: cannot write '" << path << "': " << file.errorString() << "\n";
        return CliTool::Unusable;
    }
    return CliTool::Ok;
}
