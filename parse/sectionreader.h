#ifndef SECTIONREADER_H
#define SECTIONREADER_H

#include <QByteArray>
#include <QFile>

// Sequential reader over an open file. Scans a JPEG stream for its end pair in
// blocks instead of byte by byte, and never allocates more for a sized read
// than the file still holds.
class SectionReader
{
public:
    explicit SectionReader(QFile *file);

    // Appends bytes to buffer up to and including the first FF D9 pair whose
    // two bytes are both read by this call. Returns true when the pair was
    // found; false when the file ended (or a read failed) first, with every
    // remaining byte appended.
    bool scanJpegEnd(QByteArray &buffer);

    // Reads up to count bytes. A count beyond what remains in the file, or
    // beyond what a byte array can hold, yields what remains: a short read.
    QByteArray read(qint64 count);

private:
    bool fill();
    qint64 remaining() const;

    QFile *file;
    QByteArray block;
    int blockPos = 0;
};

#endif // SECTIONREADER_H
