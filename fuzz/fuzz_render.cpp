// The render step as the command line calls it: grey bytes, their announced
// size, palette and rate (any value a file can carry) and a small photo in any
// pixel format.
#include "colortables.h"
#include "fuzzcheck.h"
#include "fuzzinput.h"
#include "imagethread.h"

#include <QCoreApplication>
#include <QImage>

#include <array>
#include <cstring>

namespace {

constexpr int MaxGreySide = 96;
constexpr int MaxPhotoSide = 48;

constexpr std::array<QImage::Format, 14> PhotoFormats = {QImage::Format_RGB32,
                                                         QImage::Format_ARGB32,
                                                         QImage::Format_ARGB32_Premultiplied,
                                                         QImage::Format_RGBX8888,
                                                         QImage::Format_RGBA8888,
                                                         QImage::Format_RGBA8888_Premultiplied,
                                                         QImage::Format_RGB888,
                                                         QImage::Format_BGR888,
                                                         QImage::Format_Grayscale8,
                                                         QImage::Format_RGB16,
                                                         QImage::Format_Mono,
                                                         QImage::Format_Indexed8,
                                                         QImage::Format_ARGB4444_Premultiplied,
                                                         QImage::Format_RGBA64};

// Builds a photo of at most 48 x 48 pixels. A side of 0 gives a null image, so the renderer is
// also run without a photo.
QImage photoFrom(FuzzInput &in)
{
    const int width = in.u8() % (MaxPhotoSide + 1);
    const int height = in.u8() % (MaxPhotoSide + 1);
    const QImage::Format format = PhotoFormats[in.u8() % PhotoFormats.size()];
    if (width == 0 || height == 0)
        return QImage();
    QImage photo(width, height, format);
    // These two formats look their pixels up in a color table. It gets 0 to 16 entries, so an
    // Indexed8 pixel, which can hold up to 255, may name an entry that does not exist.
    if (format == QImage::Format_Indexed8 || format == QImage::Format_Mono) {
        QVector<QRgb> table(in.u8() % 17);
        for (QRgb &c : table)
            c = QRgb(quint32(in.i32()));
        photo.setColorTable(table);
    }
    // The size includes the padding that aligns each row to 4 bytes: 5 x 3 pixels in RGB888 take
    // 16 bytes a row, 48 in all. Only as many bytes as were delivered are copied.
    const QByteArray pixels = in.bytes(size_t(photo.sizeInBytes()));
    std::memcpy(photo.bits(), pixels.constData(), size_t(pixels.size()));
    return photo;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in(data, size);
    // Announced sizes may disagree with the bytes, as a damaged file's do.
    int width = in.u8() % (MaxGreySide + 1);
    // One byte value in 256 turns the width negative, a size no real picture has; the height is
    // never negative.
    if (in.u8() == 0xFF)
        width = -width;
    const int height = in.u8() % (MaxGreySide + 1);
    const int palette = in.i32();
    const int fuseRate = in.i32();
    // True for three byte values in four, so that most inputs get past the size check and reach
    // the drawing code.
    const bool exact = in.u8() % 4 != 0;
    const QImage photo = photoFrom(in);
    // The test for a positive width comes first because a negative one cast to size_t would ask
    // for an enormous block. Otherwise grey takes whatever input is left, which may or may not fit
    // the sides.
    const QByteArray grey =
        exact && width > 0 ? in.bytes(size_t(width) * size_t(height)) : in.rest();

    ImageThread renderer(ImageThread::FuseMode);
    renderer.setFuseData(photo, grey, width, height, palette, fuseRate);
    const QImage thermal = renderer.renderThermal();
    // The rule the renderer is held to: both sides positive and exactly one byte per pixel. With 4
    // x 3, 12 bytes must give an image and 11 a null one.
    const bool drawable = width > 0 && height > 0 && qint64(width) * height == grey.size();
    FUZZ_CHECK(thermal.isNull() == !drawable);
    if (drawable) {
        FUZZ_CHECK(thermal.size() == QSize(width, height));
        // A palette number outside the table must be drawn as WhiteHot. A drawable picture has at
        // least one byte, so grey[0] exists; the cast to uchar keeps values above 127 from
        // becoming negative indices.
        const bool known = palette >= 0 && palette < ColorLutCount;
        const ColorLutEntry &e =
            colorLutTable[size_t(known ? palette : int(ColorLut::WhiteHot))][uchar(grey[0])];
        FUZZ_CHECK(thermal.pixel(0, 0) == qRgb(e[0], e[1], e[2]));
    }

    const QImage fused = renderer.renderFused();
    // A fused picture must exist exactly when both the thermal image and the photo do.
    FUZZ_CHECK(fused.isNull() == (thermal.isNull() || photo.isNull()));
    if (!fused.isNull()) {
        FUZZ_CHECK(fused.size() == thermal.size() || fused.size() == photo.size());
        // The last pixel must be opaque even when the photo's format carries alpha.
        FUZZ_CHECK(qAlpha(fused.pixel(fused.width() - 1, fused.height() - 1)) == 255);
    }
    return 0;
}
