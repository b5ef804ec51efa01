#include "matrixcsv.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Longest text: "-5866.2" (the coldest reading in Fahrenheit).
constexpr int TextSize = 8;

// Readings repeat all over a picture: each distinct one is formatted once.
class ReadingTexts
{
public:
    explicit ReadingTexts(TempUnit unit) : unit(unit), lengths(1 << 16, 0), texts(TextSize << 16) {}

    char *append(char *out, qint16 tenths)
    {
        const int slot = quint16(tenths);
        char *text = &texts[std::size_t(slot) * TextSize];
        if (lengths[std::size_t(slot)] == 0) {
            const QByteArray number =
                formatTemperatureNumber(float(tenths) / 10.0f, int(unit)).toLatin1();
            const int size = std::min(int(number.size()), TextSize);
            std::memcpy(text, number.constData(), std::size_t(size));
            lengths[std::size_t(slot)] = quint8(size);
        }
        const int size = lengths[std::size_t(slot)];
        std::memcpy(out, text, std::size_t(size));
        return out + size;
    }

private:
    TempUnit unit;
    std::vector<quint8> lengths;
    std::vector<char> texts;
};

} // namespace

QByteArray matrixCsv(const RawMatrix &matrix, TempUnit unit)
{
    // Beyond what one QByteArray holds.
    if (matrix.isEmpty() || matrix.cellCount() > std::numeric_limits<int>::max() / (TextSize + 1))
        return QByteArray();
    ReadingTexts texts(unit);
    // Each cell takes at most its text and one separator.
    QByteArray csv(int(matrix.cellCount() * (TextSize + 1)), Qt::Uninitialized);
    char *out = csv.data();
    for (int y = 0; y < matrix.height(); ++y) {
        for (int x = 0; x < matrix.width(); ++x) {
            if (x > 0)
                *out++ = ',';
            out = texts.append(out, matrix.tenths(x, y));
        }
        *out++ = '\n';
    }
    csv.truncate(int(out - csv.constData()));
    return csv;
}
