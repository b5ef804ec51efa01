#include "sectionreader.h"

#include <cstring>
#include <limits>

namespace {
constexpr qint64 BlockSize = 64 * 1024;
// The largest QByteArray Qt 5 can allocate, header included.
constexpr qint64 MaxByteArraySize = std::numeric_limits<int>::max() - 32;
} // namespace

SectionReader::SectionReader(QFile *file) : file(file) {}

bool SectionReader::fill()
{
    block = file->read(BlockSize);
    blockPos = 0;
    return !block.isEmpty();
}

qint64 SectionReader::remaining() const
{
    const qint64 inFile = file->size() - file->pos();
    return (block.size() - blockPos) + qMax<qint64>(0, inFile);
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
        if (hit) {
            const int taken = int(hit - begin) + 1;
            buffer.append(begin, taken);
            blockPos += taken;
            return true;
        }
        buffer.append(begin, available);
        previousFF = uchar(begin[available - 1]) == 0xFF;
        blockPos = block.size();
    }
}

QByteArray SectionReader::read(qint64 count)
{
    if (count <= 0)
        return QByteArray();
    const qint64 wanted = qMin(qMin(count, remaining()), MaxByteArraySize);
    QByteArray out;
    out.reserve(int(wanted));
    const int fromBlock = int(qMin<qint64>(wanted, block.size() - blockPos));
    out.append(block.constData() + blockPos, fromBlock);
    blockPos += fromBlock;
    if (out.size() < wanted)
        out.append(file->read(wanted - out.size()));
    return out;
}
