#ifndef FUZZINPUT_H
#define FUZZINPUT_H

#include <QByteArray>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstring>

// Reads a fuzzer's bytes as a stream of small numbers; past the end every
// number is 0, so any input is a valid one.
class FuzzInput
{
public:
    FuzzInput(const uint8_t *data, size_t size) : data(data), size(size) {}

    quint8 u8() { return pos < size ? data[pos++] : 0; }
    quint16 u16() { return quint16(u8() | (u8() << 8)); }
    qint32 i32() { return qint32(quint32(u16()) | (quint32(u16()) << 16)); }
    // Canvas pixels in sixteenths, from -8 to just under 120: a little
    // beyond the canvases the harnesses make. Larger shapes only take longer.
    double coordinate() { return -8.0 + double(u16() % (128 * 16)) / 16.0; }

    // count bytes, zero-filled past the end.
    QByteArray bytes(size_t count)
    {
        QByteArray out(int(count), '\0');
        const size_t available = pos < size ? qMin(count, size - pos) : 0;
        if (available > 0)
            std::memcpy(out.data(), data + pos, available);
        pos += available;
        return out;
    }
    QByteArray rest() { return bytes(pos < size ? size - pos : 0); }

private:
    const uint8_t *data;
    size_t size;
    size_t pos = 0;
};

#endif // FUZZINPUT_H
