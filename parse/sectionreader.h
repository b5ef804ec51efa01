#ifndef SECTIONREADER_H
#define SECTIONREADER_H

#include <QByteArray>
#include <QIODevice>

// Sequential reader over an open random-access device. Scans a JPEG stream
// for its end pair in blocks instead of byte by byte, and never allocates more
// for a sized read than the device still holds, nor holds a section twice.
class SectionReader
{
public:
    // The largest QByteArray Qt 5 can allocate (its header and terminating
    // zero share the int-sized allocation), less a little slack.
    static constexpr qint64 MaxSectionSize = 2147483647 - 32;

    // sectionLimit lowers the largest section, for tests.
    explicit SectionReader(QIODevice *device, qint64 sectionLimit = MaxSectionSize);

    qint64 sectionLimit() const { return limit; }

    // Appends bytes to buffer up to and including the first FF D9 pair whose
    // two bytes are both read by this call. Returns true when the pair was
    // found; false when the device ended (or a read failed) first, with every
    // remaining byte appended, or when the buffer would outgrow the section
    // limit (then limitReached() holds).
    bool scanJpegEnd(QByteArray &buffer);
    bool limitReached() const { return overLimit; }

    // Reads up to count bytes. A count beyond what remains yields what
    // remains; a count above the section limit reads nothing. Both are short
    // reads.
    QByteArray read(qint64 count);

private:
    bool fill();
    qint64 remaining() const;

    QIODevice *device;
    qint64 limit;
    QByteArray block;
    int blockPos = 0;
    bool overLimit = false;
};

#endif // SECTIONREADER_H
