#ifndef BATCHINPUTS_H
#define BATCHINPUTS_H

#include <QList>
#include <QString>
#include <QStringList>

// One input of a batch: the file, and where its outputs go in the output
// folder, as a relative path without suffix.
struct BatchInput
{
    QString path; // as given, or as found under a folder given
    QString stem;
};

// The inputs of a batch in a stable order: every argument in turn, a file as it
// is (its outputs take its name), a folder searched through its subfolders for
// files ending in .jpg or .jpeg in any letter case, sorted by their path in it
// (their outputs keep that path). Hidden files and folders are passed over,
// and so are links to folders. A file reached twice is taken once. An argument
// that does not exist stays, to be reported with the rest.
QList<BatchInput> collectInputs(const QStringList &arguments);

#endif // BATCHINPUTS_H
