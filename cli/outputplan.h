#ifndef OUTPUTPLAN_H
#define OUTPUTPLAN_H

#include "batchinputs.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

// Where the outputs of a batch go in the output folder: for every input its
// stem with each suffix. An input's outputs are refused when one of them would
// lie outside the folder (through a symbolic link on the way, or a link at the
// output's own name, which a write would follow), would overwrite an input, or
// is an earlier input's output as well; the reason names the output.
class OutputPlan
{
public:
    // suffixes such as ".png". The folder need not exist yet.
    OutputPlan(const QString &folder, const QStringList &suffixes, const QList<BatchInput> &inputs);

    // False when the folder cannot be resolved (a link on its way leads nowhere).
    bool isValid() const { return !root.isEmpty(); }
    // The outputs of input i, or none when they are refused.
    const QStringList &outputs(int i) const { return entries.at(i).outputs; }
    const QString &refusal(int i) const { return entries.at(i).refusal; }
    // Whether a write to path would land on an input or an output of the plan.
    bool isInput(const QString &path) const;
    bool isOutput(const QString &path) const;

    // Removes what an interrupted write left of these outputs: files named
    // after one of them, a dot and six letters or digits (the temporary names
    // of QSaveFile). Returns how many it removed.
    static int removeLeftovers(const QStringList &outputs);

private:
    struct Entry
    {
        QStringList outputs;
        QString refusal;
    };

    // Where a write to path lands: links followed, as far as they exist; empty
    // when a link on the way leads nowhere.
    QString resolved(const QString &path) const;
    QString resolvedFolder(const QString &folder) const;

    QString root;
    QVector<Entry> entries;
    QSet<QString> inputPaths;
    QHash<QString, int> claimed; // resolved output -> input
    mutable QHash<QString, QString> folders;
};

#endif // OUTPUTPLAN_H
