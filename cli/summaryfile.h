#ifndef SUMMARYFILE_H
#define SUMMARYFILE_H

#include <QByteArray>
#include <QMap>
#include <QSaveFile>
#include <QString>

// The summary of a batch as it is written: rows in input order whatever order
// the files finish in, under a temporary name until it is complete.
class SummaryFile
{
public:
    explicit SummaryFile(const QString &path);

    bool open(const QByteArray &header);
    // Row number `order` of the file's rows; it may come before those ahead of
    // it, which it then waits for.
    void add(int order, const QByteArray &row);
    // False when a write failed or a row is missing.
    bool commit();
    QString errorString() const { return file.errorString(); }

private:
    QSaveFile file;
    QMap<int, QByteArray> waiting;
    int written = 0;
    bool ok = true;
};

#endif // SUMMARYFILE_H
