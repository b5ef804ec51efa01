/*
 * Encodes a matrix as TIFF bytes held in memory. matrixTiff opens a libtiff handle over a
 * MemorySink, sets the tags, writes one converted row at a time, then flushes and closes, while
 * libtiff calls back into the sink functions. The sink's position, shared by writeSink and
 * seekSink, plays the part of the file offset.
 */
#include "matrixtiff.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace {

// libtiff writes through these callbacks into memory; the caller saves the
// finished bytes in one go. libtiff seeks back to patch offsets, so the
// buffer grows to wherever it writes.
struct MemorySink
{
    QByteArray bytes;
    qint64 position = 0;
};

tmsize_t readSink(thandle_t, void *, tmsize_t)
{
    return 0;
}

// Overwrites what lies at position and extends the array only by what is lacking. With 8 bytes
// held and position 10, writing 4 appends 6 zeros and then fills bytes 10 to 13, so the gap stays
// zero. Returns -1 when the end would pass the range of int.
tmsize_t writeSink(thandle_t handle, void *data, tmsize_t size)
{
    auto *sink = static_cast<MemorySink *>(handle);
    const qint64 end = sink->position + qint64(size);
    if (size < 0 || end > std::numeric_limits<int>::max())
        return -1;
    if (end > sink->bytes.size())
        sink->bytes.append(QByteArray(int(end - sink->bytes.size()), '\0'));
    std::memcpy(sink->bytes.data() + sink->position, data, std::size_t(size));
    sink->position = end;
    return size;
}

toff_t seekSink(thandle_t handle, toff_t offset, int whence)
{
    auto *sink = static_cast<MemorySink *>(handle);
    qint64 base = 0;
    if (whence == SEEK_CUR)
        base = sink->position;
    else if (whence == SEEK_END)
        base = sink->bytes.size();
    // Seeking past the end allocates nothing; the next write fills the gap.
    sink->position = base + qint64(offset);
    return toff_t(sink->position);
}

int closeSink(thandle_t)
{
    return 0;
}

toff_t sinkSize(thandle_t handle)
{
    return toff_t(static_cast<MemorySink *>(handle)->bytes.size());
}

// Zero tells libtiff that no memory mapping is available.
int mapSink(thandle_t, void **, toff_t *)
{
    return 0;
}

void unmapSink(thandle_t, void *, toff_t) {}

const char *description(TempUnit unit)
{
    switch (unit) {
    case TempUnit::Fahrenheit:
        return "Temperature in degrees Fahrenheit";
    case TempUnit::Kelvin:
        return "Temperature in kelvins";
    default:
        return "Temperature in degrees Celsius";
    }
}

struct TiffCloser
{
    void operator()(TIFF *tiff) const { TIFFClose(tiff); }
};

} // namespace

QByteArray matrixTiff(const RawMatrix &matrix, TempUnit unit)
{
    if (matrix.isEmpty())
        return QByteArray();
    // Four bytes per cell plus 4096 must fit in an int, or the size reserved below would overflow.
    if (matrix.cellCount() > (std::numeric_limits<int>::max() - 4096) / 4)
        return QByteArray();
    // Declared before tiff so that it outlives the handle: on an early return TIFFClose may still
    // write into it.
    MemorySink sink;
    sink.bytes.reserve(int(matrix.cellCount() * 4 + 4096));
    std::unique_ptr<TIFF, TiffCloser> tiff(TIFFClientOpen("matrix", "w", &sink, readSink, writeSink,
                                                          seekSink, closeSink, sinkSize, mapSink,
                                                          unmapSink));
    if (!tiff)
        return QByteArray();
    TIFF *t = tiff.get();
    // The chain stops at the first tag refused. TIFFDefaultStripSize works from the scanline size,
    // so width, samples and bits must be set before it.
    const bool tagged = TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(matrix.width())) &&
                        TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(matrix.height())) &&
                        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(1)) &&
                        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(32)) &&
                        TIFFSetField(t, TIFFTAG_SAMPLEFORMAT, uint16_t(SAMPLEFORMAT_IEEEFP)) &&
                        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_MINISBLACK)) &&
                        TIFFSetField(t, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG)) &&
                        TIFFSetField(t, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_NONE)) &&
                        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0)) &&
                        TIFFSetField(t, TIFFTAG_IMAGEDESCRIPTION, description(unit)) &&
                        TIFFSetField(t, TIFFTAG_SOFTWARE, "IR Calidra");
    if (!tagged)
        return QByteArray();

    std::vector<float> row(std::size_t(matrix.width()));
    for (int y = 0; y < matrix.height(); ++y) {
        for (int x = 0; x < matrix.width(); ++x)
            row[std::size_t(x)] = float(temperatureInUnit(matrix.celsius(x, y), int(unit)));
        if (TIFFWriteScanline(t, row.data(), uint32_t(y), 0) < 0)
            return QByteArray();
    }
    // TIFFClose returns nothing, so pending data is flushed here, where an error can still be
    // seen.
    if (!TIFFFlush(t))
        return QByteArray();
    // Closed before the return, because the result is copied from sink.bytes ahead of the
    // destructors and would miss anything written on closing.
    tiff.reset();
    return sink.bytes;
}
