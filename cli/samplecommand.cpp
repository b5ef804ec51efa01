#include "samplecommand.h"

#include "samplegenerator.h"

#include <QSaveFile>

namespace {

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

QString SampleCommand::description() const
{
    return QStringLiteral("Writes a synthetic radiometric JPEG: a room scene with a hot pipe, a "
                          "motor and a cold can, the same bytes for the same seed.");
}

void SampleCommand::addOptions(QCommandLineParser &parser) const
{
    parser.addOption(QCommandLineOption(QStringLiteral("o"), QStringLiteral("Output file."),
                                        QStringLiteral("FILE")));
    parser.addOption(QCommandLineOption(QStringLiteral("no-photo"),
                                        QStringLiteral("Leave out the visible photo.")));
    parser.addOption(QCommandLineOption(QStringLiteral("seed"),
                                        QStringLiteral("0 to 4294967295 (default 1)."),
                                        QStringLiteral("N")));
}

int SampleCommand::execute(const QCommandLineParser &parser, QTextStream &, QTextStream &err)
{
    if (!parser.positionalArguments().isEmpty()) {
        return usageError(
            err,
            QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
    }
    const QString path = parser.value(QStringLiteral("o"));
    if (path.isEmpty())
        return usageError(err, QStringLiteral("missing -o FILE"));
    quint32 seed = 1;
    if (parser.isSet(QStringLiteral("seed")) &&
        !parseSeed(parser.value(QStringLiteral("seed")), seed)) {
        return usageError(err,
                          QStringLiteral("--seed takes an integer from 0 to 4294967295, not '%1'")
                              .arg(parser.value(QStringLiteral("seed"))));
    }
    const bool withPhoto = !parser.isSet(QStringLiteral("no-photo"));

    const QByteArray bytes = SampleGenerator::generate(seed, withPhoto);
    if (bytes.isEmpty()) {
        return fail(err, Unusable,
                    QStringLiteral("cannot encode JPEG (image format plugin missing?)"));
    }
    // Written aside and renamed, so a failed write never leaves half a file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        return fail(err, Unusable,
                    QStringLiteral("cannot write '%1': %2").arg(path, file.errorString()));
    }
    return Ok;
}
