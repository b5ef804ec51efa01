/*
 * Flattens the command-line arguments into one ordered list of inputs. Each candidate goes through
 * a single lambda, which drops it if its resolved path was seen before and otherwise records it
 * with a suffix-free output name. The folder search sorts what it finds before handing it on, so
 * the list does not depend on the order in which the file system lists entries.
 */
#include "batchinputs.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace {

bool isJpegName(const QFileInfo &info)
{
    const QString suffix = info.suffix().toLower();
    return suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg");
}

// The relative path without its last suffix.
QString stemOf(const QString &relative)
{
    // "north/a.b.jpg" gives "north/a.b". For a bare "a.jpg" the folder part is ".", which is left
    // out so that the result is "a" and not "./a".
    const QFileInfo info(relative);
    const QString name = info.completeBaseName();
    const QString folder = info.path();
    return folder == QLatin1String(".") ? name : folder + QLatin1Char('/') + name;
}

// The same file reached by another path is the same input.
QString identity(const QString &path)
{
    const QFileInfo info(path);
    // The canonical path is empty for a file that does not exist. Without the fallback all missing
    // arguments would share one key and only the first would be kept.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace

QList<BatchInput> collectInputs(const QStringList &arguments)
{
    QList<BatchInput> inputs;
    QSet<QString> seen;
    const auto take = [&](const QString &path, const QString &relative) {
        const QString key = identity(path);
        if (!seen.contains(key)) {
            seen.insert(key);
            inputs.append(BatchInput{path, stemOf(relative)});
        }
    };
    for (const QString &argument : arguments) {
        const QFileInfo info(argument);
        if (!info.isDir()) {
            // A missing argument is no folder either, so it is kept here too. The suffix of a file
            // named directly is not checked.
            take(argument, info.fileName());
            continue;
        }
        // Plain code-point order, the same on every machine and in every locale.
        QStringList found;
        const QDir folder(argument);
        QDirIterator it(argument, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            if (isJpegName(it.fileInfo()))
                found.append(folder.relativeFilePath(it.fileInfo().absoluteFilePath()));
        }
        std::sort(found.begin(), found.end());
        for (const QString &relative : found)
            take(folder.filePath(relative), relative);
    }
    return inputs;
}
