/*
 * Walks the marker segments of a JPEG stream up to the first scan header, the end marker or a
 * length that does not fit. The constructor does all the parsing, keeping the first usable frame
 * header and the component count of the first scan; the size queries then work from those fields
 * alone. A stream cut short leaves whatever was recorded up to that point.
 */
#include "jpegframe.h"

namespace {

constexpr uchar Marker = 0xFF;
constexpr uchar StartOfScan = 0xDA;
constexpr uchar EndOfImage = 0xD9;
constexpr int BlockSide = 8;
constexpr qint64 BlockBytes = 64 * 2; // 64 coefficients of 16 bits
constexpr int MaxSampling = 4;

bool isStandalone(uchar marker)
{
    // TEM, the restart markers and start-of-image carry no length field, so the walk must not read
    // one after them.
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8);
}

// SOF0 to SOF15 except DHT (C4), JPG (C8) and DAC (CC).
bool isStartOfFrame(uchar marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool isProgressiveFrame(uchar marker)
{
    return marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
}

int clampedSampling(int factor)
{
    // A stored factor of 0 becomes 1, which keeps roundUp() from dividing by zero.
    return qBound(1, factor, MaxSampling);
}

qint64 roundUp(qint64 value, int multiple)
{
    return (value + multiple - 1) / multiple * multiple;
}

} // namespace

JpegFrame::JpegFrame(const QByteArray &stream)
{
    const auto *data = reinterpret_cast<const uchar *>(stream.constData());
    const int size = stream.size();
    int pos = 2; // after the start-of-image marker
    while (pos + 1 < size) {
        if (data[pos] != Marker) {
            ++pos; // not where a marker belongs: the decoder resynchronises too
            continue;
        }
        const uchar marker = data[pos + 1];
        if (marker == Marker) {
            ++pos; // fill byte
            continue;
        }
        pos += 2;
        if (isStandalone(marker))
            continue;
        if (marker == EndOfImage || pos + 1 >= size)
            return;
        // The big-endian length counts its own two bytes, hence the minimum of 2 and the payload
        // of length - 2.
        const int length = (data[pos] << 8) | data[pos + 1];
        if (length < 2 || pos + length > size)
            return;
        const uchar *segment = data + pos + 2;
        if (isStartOfFrame(marker) && !frameFound) {
            readFrame(segment, length - 2, isProgressiveFrame(marker));
        } else if (marker == StartOfScan) {
            if (length > 2)
                firstScanComponents = segment[0];
            return; // entropy-coded data follows
        }
        pos += length;
    }
}

void JpegFrame::readFrame(const uchar *segment, int length, bool isProgressive)
{
    // precision, height, width, component count, then three bytes a component
    if (length < 6)
        return;
    frameFound = true;
    progressive = isProgressive;
    frameSize = QSize((segment[3] << 8) | segment[4], (segment[1] << 8) | segment[2]);
    const int count = segment[5];
    // Stops at the last complete triple whatever count announces: a payload of 15 bytes ends with
    // i = 2, whose last byte is at 14.
    for (int i = 0; i < count && 6 + 3 * i + 2 < length; ++i) {
        const uchar sampling = segment[6 + 3 * i + 1];
        components.append({clampedSampling(sampling >> 4), clampedSampling(sampling & 0x0F)});
    }
}

bool JpegFrame::buffersWholeImage() const
{
    if (!frameFound)
        return false;
    // Without a scan header firstScanComponents stays 0, so a frame that lists components then
    // counts as buffered.
    return progressive || firstScanComponents < components.size();
}

qint64 JpegFrame::coefficientBytes() const
{
    if (!buffersWholeImage())
        return 0;
    int maxHorizontal = 1;
    int maxVertical = 1;
    for (const Component &c : components) {
        maxHorizontal = qMax(maxHorizontal, c.horizontal);
        maxVertical = qMax(maxVertical, c.vertical);
    }
    qint64 total = 0;
    for (const Component &c : components) {
        // Blocks of the component's own resolution, padded to whole MCUs.
        const qint64 columns =
            (qint64(frameSize.width()) * c.horizontal + BlockSide * maxHorizontal - 1) /
            (BlockSide * maxHorizontal);
        const qint64 rows =
            (qint64(frameSize.height()) * c.vertical + BlockSide * maxVertical - 1) /
            (BlockSide * maxVertical);
        // An 8000 x 8000 frame with factors 2 x 2, 1 x 1 and 1 x 1 has 1000 x 1000 blocks for the
        // first component and 500 x 500 for each of the others, 192,000,000 bytes together.
        // Rounding matters at odd sizes: a width of 100 at factor 2 of 2 gives 13 columns, padded
        // to 14.
        total += roundUp(columns, c.horizontal) * roundUp(rows, c.vertical) * BlockBytes;
    }
    return total;
}
