#include "sectionreader.h"

#include <cstring>

namespace {
constexpr qint64 BlockSize = 64 * 1024;
} // namespace

SectionReader::SectionReader(QIODevice *device, qint64 sectionLimit)
    : device(device), limit(qBound<qint64>(0, sectionLimit, MaxSectionSize))
{
}

bool SectionReader::fill()
{
    block = device->read(BlockSize);
    blockPos = 0;
    return !block.isEmpty();
}

qint64 SectionReader::remaining() const
{
    const qint64 inDevice = device->size() - device->pos();
    return (block.size() - blockPos) + qMax<qint64>(0, inDevice);
}

bool SectionReader::scanJpegEnd(QByteArray &buffer)
{
    bool previousFF = false; // the marker flag starts clear on every scan
    for (;;) {
        if (blockPos >= block.size() && !fill())
            return false;
        const char *begin = block.constData() + blockPos;
        const int available = block.size() - blockPos;
        // The end pair can only complete on a D9; the byte before it decides.
        const char *hit = nullptr;
        const char *from = begin;
        while (const void *d9 = std::memchr(from, 0xD9, size_t(begin + available - from))) {
            const char *at = static_cast<const char *>(d9);
            const bool ffBefore = at == begin ? previousFF : uchar(at[-1]) == 0xFF;
            if (ffBefore) {
                hit = at;
                break;
            }
            from = at + 1;
        }
        const int taken = hit ? int(hit - begin) + 1 : available;
        // Growing past what a byte array holds would abort the program.
        if (buffer.size() + qint64(taken) > limit) {
            overLimit = true;
            return false;
        }
        buffer.append(begin, taken);
        blockPos += taken;
        if (hit)
            return true;
        previousFF = uchar(begin[available - 1]) == 0xFF;
    }
}

QByteArray SectionReader::read(qint64 count)
{
    if (count <= 0 || count > limit)
        return QByteArray();
    const qint64 wanted = qMin(count, remaining());
    if (wanted <= 0)
        return QByteArray();
    // One array of the final size, filled in place: appending a second
    // array read from the device would hold the section twice.
    QByteArray out(int(wanted), Qt::Uninitialized);
    qint64 got = qMin<qint64>(wanted, block.size() - blockPos);
    std::memcpy(out.data(), block.constData() + blockPos, size_t(got));
    blockPos += int(got);
    while (got < wanted) {
        const qint64 n = device->read(out.data() + got, wanted - got);
        if (n <= 0)
            break;
        got += n;
    }
    if (got < wanted)
        out.truncate(int(got));
    return out;
}
