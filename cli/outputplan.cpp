/*
 * Decides, before anything is written, which output paths each batch input may use. The
 * constructor resolves the output folder and the inputs, then tests every stem and suffix against
 * them and against outputs claimed earlier. Comparisons use resolved paths, so two spellings of
 * one file count as the same, while outputs() keeps the unresolved ones. The later queries resolve
 * their argument the same way. Clearing leftovers is separate and needs no plan.
 */
#include "outputplan.h"

#include <QDir>
#include <QFileInfo>

namespace {

// As many as QSaveFile follows before it gives up.
constexpr int MaxLinks = 128;
// QSaveFile's temporary name: the file's own, a dot and six characters.
constexpr int TemporaryTail = 7;

bool isTemporaryTail(const QString &name)
{
    // At least one character must precede the tail. In "out.png.Ab12Cd", 14 characters long, the
    // dot is expected at index 7 and the six others at 8 to 13.
    if (name.size() <= TemporaryTail || name.at(name.size() - TemporaryTail) != QLatin1Char('.'))
        return false;
    for (int i = name.size() - TemporaryTail + 1; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (!(c.isDigit() || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
              (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))))
            return false;
    }
    return true;
}

} // namespace

OutputPlan::OutputPlan(const QString &folder, const QStringList &suffixes,
                       const QList<BatchInput> &inputs)
{
    // Made absolute first, because resolvedFolder() climbs parent by parent and needs a root to
    // end at.
    root = resolvedFolder(QFileInfo(folder).absoluteFilePath());
    for (const BatchInput &input : inputs) {
        const QString canonical = QFileInfo(input.path).canonicalFilePath();
        if (!canonical.isEmpty())
            inputPaths.insert(canonical);
    }
    const QDir out(folder);
    // The closing slash keeps /out2/a.png from passing as inside /out.
    const QString inside = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    entries.reserve(inputs.size());
    for (int i = 0; i < inputs.size(); ++i) {
        Entry entry;
        // Cleaning folds inner steps, so "a/../b" becomes "b", and leaves a climb out of the
        // folder at the front, where the test below looks for it.
        const QString stem = QDir::cleanPath(inputs.at(i).stem);
        QStringList targets;
        for (const QString &suffix : suffixes) {
            const QString output = out.filePath(stem + suffix);
            const QString target = resolved(output);
            // The stem is tested as text too: "../out/a" could resolve back into a folder named
            // out and is still refused.
            if (QDir::isAbsolutePath(stem) || stem == QLatin1String("..") ||
                stem.startsWith(QLatin1String("../")) || target.isEmpty() ||
                !target.startsWith(inside)) {
                entry.refusal =
                    QStringLiteral("output %1 would lie outside %2").arg(output, folder);
            } else if (inputPaths.contains(target)) {
                entry.refusal = QStringLiteral("output %1 would overwrite an input").arg(output);
            } else if (claimed.contains(target)) {
                entry.refusal = QStringLiteral("output %1 is also the output of %2")
                                    .arg(output, inputs.at(claimed.value(target)).path);
            }
            if (!entry.refusal.isEmpty())
                break;
            entry.outputs.append(output);
            targets.append(target);
        }
        // Targets are claimed only once all suffixes have passed, so a refused input blocks no
        // later one. The entry is appended either way, which keeps entry i matched to input i.
        if (entry.refusal.isEmpty()) {
            for (const QString &target : targets)
                claimed.insert(target, i);
        } else {
            entry.outputs.clear();
        }
        entries.append(entry);
    }
}

bool OutputPlan::isInput(const QString &path) const
{
    return inputPaths.contains(resolved(path));
}

bool OutputPlan::isOutput(const QString &path) const
{
    return claimed.contains(resolved(path));
}

QString OutputPlan::resolved(const QString &path) const
{
    QFileInfo info(path);
    for (int depth = 0; info.isSymLink() && depth < MaxLinks; ++depth)
        info.setFile(info.symLinkTarget());
    // Still a link after MaxLinks steps, as in a loop, so there is no target to report.
    if (info.isSymLink())
        return QString();
    if (info.exists())
        return info.canonicalFilePath();
    const QString folder = resolvedFolder(info.absolutePath());
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + info.fileName();
}

QString OutputPlan::resolvedFolder(const QString &folder) const
{
    const auto known = folders.constFind(folder);
    // Empty results are cached as well, so a folder keeps its first answer for the life of the
    // plan.
    if (known != folders.constEnd())
        return *known;
    const QFileInfo info(folder);
    QString result;
    if (info.exists()) {
        result = info.canonicalFilePath();
    } else if (info.isSymLink()) {
        // A link that leads nowhere: what it would become is not ours to guess.
    } else if (info.isRoot()) {
        result = folder;
    } else {
        // Resolves the nearest existing ancestor and adds the missing names back. If only /data
        // exists, /data/new/sub climbs to /data and returns as /data/new/sub, with links in /data
        // already followed.
        const QString parent = resolvedFolder(info.absolutePath());
        if (!parent.isEmpty())
            result = parent == QLatin1String("/") ? QLatin1Char('/') + info.fileName()
                                                  : parent + QLatin1Char('/') + info.fileName();
    }
    folders.insert(folder, result);
    return result;
}

int OutputPlan::removeLeftovers(const QStringList &outputs)
{
    // Grouped so that each folder is listed once, however many outputs it holds.
    QHash<QString, QSet<QString>> byFolder;
    for (const QString &output : outputs) {
        const QFileInfo info(output);
        byFolder[info.absolutePath()].insert(info.fileName());
    }
    int removed = 0;
    for (auto it = byFolder.constBegin(); it != byFolder.constEnd(); ++it) {
        const QDir folder(it.key());
        if (!folder.exists())
            continue;
        for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden)) {
            if (isTemporaryTail(name) && it.value().contains(name.chopped(TemporaryTail)) &&
                QFile::remove(folder.filePath(name)))
                ++removed;
        }
    }
    return removed;
}
