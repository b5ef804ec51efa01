#include "fusion.h"

#include "smoothscale.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {
// One row of a picture as QRgb values whose red, green and blue are exactly
// those QImage::pixelColor reports (alpha is left as found and never read). The common formats are
// read straight from the scan line; premultiplied pixels that are not opaque, and every other
// format, go through pixelColor itself so that its rounding is kept.
const QRgb *rowOf(const QImage &image, int y, QRgb *buffer)
{
    const int width = image.width();
    const uchar *line = image.constScanLine(y);
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
        return reinterpret_cast<const QRgb *>(line);
    case QImage::Format_ARGB32_Premultiplied: {
        const QRgb *px = reinterpret_cast<const QRgb *>(line);
        for (int x = 0; x < width; ++x)
            buffer[x] = qAlpha(px[x]) == 255 ? px[x] : image.pixelColor(x, y).rgb();
        return buffer;
    }
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
        for (int x = 0; x < width; ++x, line += 4)
            buffer[x] = qRgb(line[0], line[1], line[2]);
        return buffer;
    case QImage::Format_RGBA8888_Premultiplied:
        for (int x = 0; x < width; ++x, line += 4) {
            buffer[x] =
                line[3] == 255 ? qRgb(line[0], line[1], line[2]) : image.pixelColor(x, y).rgb();
        }
        return buffer;
    case QImage::Format_RGB888:
        for (int x = 0; x < width; ++x, line += 3)
            buffer[x] = qRgb(line[0], line[1], line[2]);
        return buffer;
    case QImage::Format_BGR888:
        for (int x = 0; x < width; ++x, line += 3)
            buffer[x] = qRgb(line[2], line[1], line[0]);
        return buffer;
    case QImage::Format_Grayscale8:
        for (int x = 0; x < width; ++x)
            buffer[x] = qRgb(line[x], line[x], line[x]);
        return buffer;
    default:
        for (int x = 0; x < width; ++x)
            buffer[x] = image.pixelColor(x, y).rgb();
        return buffer;
    }
}

// The weights of one blend: k for the palette picture, j = 1 - k for the photo,
// and every product of a channel value with them, each rounded to float.
struct BlendWeights
{
    explicit BlendWeights(int fuseRate) : k(float(fuseRate) / 100.0f), j(1.0f - k)
    {
        for (int v = 0; v < 256; ++v) {
            paletteTerm[v] = float(v) * k;
            photoTerm[v] = float(v) * j;
        }
    }

    float k;
    float j;
    float paletteTerm[256];
    float photoTerm[256];
};

// Clamping before truncation keeps a rate from outside 0..100 (only a file can
// carry one) from wrapping or going negative; inside that range it changes
// nothing.
inline int blendChannel(const BlendWeights &w, int b, int a)
{
    const float s = w.paletteTerm[b] + w.photoTerm[a];
    if (!(s > 0.0f))
        return 0;
    if (s >= 255.0f)
        return 255;
    return int(s);
}

#if defined(__SSE2__)
// Keeps the compiler from fusing a product into the following sum, which
// would skip the rounding of the product to float.
inline __m128 rounded(__m128 v)
{
#if defined(__GNUC__)
    asm("" : "+x"(v));
#endif
    return v;
}

// Four channels (of one pixel) at once, the same float operations as
// blendChannel: IEEE single multiply and add, clamp, truncation.
inline __m128i blendLanes(__m128i photo32, __m128i palette32, __m128 k, __m128 j)
{
    const __m128 b = rounded(_mm_mul_ps(_mm_cvtepi32_ps(palette32), k));
    const __m128 a = rounded(_mm_mul_ps(_mm_cvtepi32_ps(photo32), j));
    const __m128 s =
        _mm_min_ps(_mm_max_ps(_mm_add_ps(b, a), _mm_setzero_ps()), _mm_set1_ps(255.0f));
    return _mm_cvttps_epi32(s);
}
#endif

#if defined(__GNUC__) && defined(__x86_64__)
#define CALIDRA_BLEND_AVX2 1
// The same operations eight lanes wide, for processors that have them.
__attribute__((target("avx2"))) inline __m256 roundedWide(__m256 v)
{
    asm("" : "+x"(v));
    return v;
}

__attribute__((target("avx2"))) inline __m256i blendLanesWide(__m256i photo32, __m256i palette32,
                                                              __m256 k, __m256 j)
{
    const __m256 b = roundedWide(_mm256_mul_ps(_mm256_cvtepi32_ps(palette32), k));
    const __m256 a = roundedWide(_mm256_mul_ps(_mm256_cvtepi32_ps(photo32), j));
    const __m256 s = _mm256_min_ps(_mm256_max_ps(_mm256_add_ps(b, a), _mm256_setzero_ps()),
                                   _mm256_set1_ps(255.0f));
    return _mm256_cvttps_epi32(s);
}

// Eight pixels a step; returns how many pixels it blended.
__attribute__((target("avx2"))) int blendRowWide(const QRgb *a, const QRgb *b, QRgb *out, int width,
                                                 const BlendWeights &w)
{
    const __m256 k = _mm256_set1_ps(w.k);
    const __m256 j = _mm256_set1_ps(w.j);
    const __m256i opaque = _mm256_set1_epi32(int(0xff000000u));
    // After the in-lane packs the pixels stand in the order 0 2 4 6 | 1 3 5 7.
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        __m256i lanes[4];
        for (int pair = 0; pair < 4; ++pair) {
            // Two pixels, eight channels, zero-extended to 32 bits.
            const __m256i pa = _mm256_cvtepu8_epi32(
                _mm_loadl_epi64(reinterpret_cast<const __m128i *>(a + x + 2 * pair)));
            const __m256i pb = _mm256_cvtepu8_epi32(
                _mm_loadl_epi64(reinterpret_cast<const __m128i *>(b + x + 2 * pair)));
            lanes[pair] = blendLanesWide(pa, pb, k, j);
        }
        const __m256i bytes = _mm256_packus_epi16(_mm256_packs_epi32(lanes[0], lanes[1]),
                                                  _mm256_packs_epi32(lanes[2], lanes[3]));
        const __m256i pixels = _mm256_permutevar8x32_epi32(bytes, order);
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + x), _mm256_or_si256(pixels, opaque));
    }
    return x;
}

bool hasWideLanes()
{
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide;
}
#endif

// out[x] = the opaque blend of photo a[x] and palette picture b[x].
void blendRow(const QRgb *a, const QRgb *b, QRgb *out, int width, const BlendWeights &w)
{
    int x = 0;
#if defined(CALIDRA_BLEND_AVX2)
    if (hasWideLanes())
        x = blendRowWide(a, b, out, width, w);
#endif
#if defined(__SSE2__)
    const __m128 k = _mm_set1_ps(w.k);
    const __m128 j = _mm_set1_ps(w.j);
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(int(0xff000000u));
    for (; x + 4 <= width; x += 4) {
        // Four pixels, sixteen channels; the alpha lanes are computed and then
        // overwritten with 255.
        const __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i *>(a + x));
        const __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i *>(b + x));
        const __m128i aLow = _mm_unpacklo_epi8(pa, zero);
        const __m128i aHigh = _mm_unpackhi_epi8(pa, zero);
        const __m128i bLow = _mm_unpacklo_epi8(pb, zero);
        const __m128i bHigh = _mm_unpackhi_epi8(pb, zero);
        const __m128i r0 =
            blendLanes(_mm_unpacklo_epi16(aLow, zero), _mm_unpacklo_epi16(bLow, zero), k, j);
        const __m128i r1 =
            blendLanes(_mm_unpackhi_epi16(aLow, zero), _mm_unpackhi_epi16(bLow, zero), k, j);
        const __m128i r2 =
            blendLanes(_mm_unpacklo_epi16(aHigh, zero), _mm_unpacklo_epi16(bHigh, zero), k, j);
        const __m128i r3 =
            blendLanes(_mm_unpackhi_epi16(aHigh, zero), _mm_unpackhi_epi16(bHigh, zero), k, j);
        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(r0, r1), _mm_packs_epi32(r2, r3));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + x), _mm_or_si128(bytes, opaque));
    }
#endif
    for (; x < width; ++x) {
        const QRgb pa = a[x];
        const QRgb pb = b[x];
        out[x] = qRgb(blendChannel(w, qRed(pb), qRed(pa)), blendChannel(w, qGreen(pb), qGreen(pa)),
                      blendChannel(w, qBlue(pb), qBlue(pa)));
    }
}

// Splits rows into bands worked on by pool threads and this one, as Qt's own
// smooth scaling does. A band is taken by whoever comes first; this thread
// waits for the bands, never for a helper that has not begun, so a busy
// machine slows the work down but never holds it up.
void forEachBand(int rows, qint64 pixels, const std::function<void(int, int)> &work)
{
    // Below this, handing bands to other threads costs more than it saves.
    constexpr qint64 PixelsWorthSplitting = 256 * 1024;
    const int threads = std::max(1, QThread::idealThreadCount());
    const int bands = pixels < PixelsWorthSplitting ? 1 : std::min(threads, rows);
    if (bands <= 1) {
        work(0, rows);
        return;
    }
    struct Bands
    {
        std::atomic<int> next{0};
        QSemaphore done;
    };
    // A helper that starts late finds no band left and touches only this.
    const auto shared = std::make_shared<Bands>();
    const std::function<void(int, int)> *job = &work;
    const auto takeBands = [shared, job, rows, bands] {
        for (int band = shared->next++; band < bands; band = shared->next++) {
            (*job)(int(qint64(rows) * band / bands), int(qint64(rows) * (band + 1) / bands));
            shared->done.release();
        }
    };
    for (int i = 1; i < bands; ++i)
        if (!QThreadPool::globalInstance()->tryStart(takeBands))
            break;
    takeBands();
    shared->done.acquire(bands);
}

} // namespace

QImage blendImages(const QImage &photo, const QImage &thermal, int fuseRate)
{
    const int width = photo.width();
    const int height = photo.height();
    if (thermal.width() != width || thermal.height() != height)
        return QImage();
    QImage result(width, height, QImage::Format_RGB32);
    if (result.isNull())
        return QImage();

    const BlendWeights weights(fuseRate);
    const auto blendRows = [&](int first, int end) {
        std::vector<QRgb> photoBuffer(static_cast<std::size_t>(width));
        std::vector<QRgb> thermalBuffer(static_cast<std::size_t>(width));
        for (int y = first; y < end; ++y) {
            blendRow(rowOf(photo, y, photoBuffer.data()), rowOf(thermal, y, thermalBuffer.data()),
                     reinterpret_cast<QRgb *>(result.scanLine(y)), width, weights);
        }
    };
    forEachBand(height, qint64(width) * height, blendRows);
    return result;
}

QImage fuseImages(const QImage &photo, const QImage &thermal, int fuseRate)
{
    if (thermal.sizeInBytes() < 1 || photo.sizeInBytes() < 1)
        return QImage();
    // Shrink whichever picture holds more bytes, so the blend runs at the
    // smaller size when both have the same pixel format.
    const QSize size = fusionSize(photo, thermal);
    return blendImages(toFusionSize(photo, size), toFusionSize(thermal, size), fuseRate);
}

namespace {

QSize fusionSizeOf(const QImage &photo, qint64 thermalBytes, const QSize &thermalSize)
{
    return thermalBytes > photo.sizeInBytes() ? photo.size() : thermalSize;
}

} // namespace

QSize fusionSize(const QImage &photo, const QImage &thermal)
{
    return fusionSizeOf(photo, thermal.sizeInBytes(), thermal.size());
}

QSize fusionSize(const QImage &photo, const QSize &greySize)
{
    // Four bytes a pixel, and so no padding at the end of a line.
    const qint64 bytes = 4 * qint64(std::max(greySize.width(), 0)) * std::max(greySize.height(), 0);
    return fusionSizeOf(photo, bytes, greySize);
}

QImage toFusionSize(const QImage &picture, const QSize &size)
{
    if (picture.size() == size)
        return picture;
    return smoothScaled(picture, size.width(), size.height());
}
