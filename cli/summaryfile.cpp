/*
 * Holds back rows that arrive early and writes them in order; open() comes first, commit() last,
 * and orders count from 0 without repeats.
 */
#include "summaryfile.h"

SummaryFile::SummaryFile(const QString &path) : file(path) {}

bool SummaryFile::open(const QByteArray &header)
{
    return file.open(QIODevice::WriteOnly) && file.write(header) == header.size();
}

void SummaryFile::add(int order, const QByteArray &row)
{
    waiting.insert(order, row);
    // If 1, 2 and 0 arrive, row 0 releases all three.
    while (!waiting.isEmpty() && waiting.firstKey() == written) {
        const QByteArray next = waiting.take(written++);
        ok = ok && file.write(next) == next.size();
    }
}

bool SummaryFile::commit()
{
    return ok && waiting.isEmpty() && file.commit();
}
