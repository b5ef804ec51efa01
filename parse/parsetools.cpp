/*
 * Walks a radiometric file from front to back: a thermal JPEG, an optional second JPEG, a
 * temperature matrix, a grey image and a length-prefixed information block. The two entry points
 * differ only in where the bytes come from; both check the JPEG start and hand an open device to
 * parseDevice. The sections carry no index, so each one is found only by consuming the one before
 * it, and their order here is the format. The first section that cannot be read ends the walk, and
 * the record comes back with what was filled until then. A failure text is set when a size limit
 * or the memory budget is exceeded; other failures are only logged.
 */
#include "parsetools.h"

#include "imagebudget.h"
#include "logline.h"
#include "picturedecoder.h"
#include "sectionreader.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr int CropRows = 13;
constexpr int TextFieldSize = 20;

// Takes exactly three bytes, so a shorter file fails here before any index is used. The casts
// matter where char is signed, as a plain 0xFF byte would then compare as -1.
bool isJpegStart(const QByteArray &bytes)
{
    return bytes.size() == 3 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xD8 &&
           uchar(bytes[2]) == 0xFF;
}

bool endsWithD9(const QByteArray &bytes)
{
    return !bytes.isEmpty() && uchar(bytes.back()) == 0xD9;
}

// Little-endian unsigned field; bytes past the body's end count as zero.
quint32 fieldAt(const QByteArray &body, int offset, int size)
{
    // Bytes 2C 01 give 0x2C + (0x01 << 8) = 300. A size above 4 would shift beyond the 32 bits of
    // the result.
    quint32 value = 0;
    for (int i = 0; i < size && offset + i < body.size(); ++i)
        value |= quint32(uchar(body[offset + i])) << (8 * i);
    return value;
}

// The text ends at the first zero byte, or fills its 20 bytes when there is none. An offset past
// the body gives an empty string.
QString textAt(const QByteArray &body, int offset)
{
    const QByteArray field = body.mid(offset, TextFieldSize);
    const int zero = field.indexOf('\0');
    return QString::fromUtf8(zero < 0 ? field : field.left(zero));
}

// A point takes 8 bytes, which is why decodeInfo steps from 60 to 68 to 76. The coordinates are
// unsigned and the temperature is signed: FB FF FF FF reads as -5.
void readPoint(const QByteArray &body, int offset, IrPoint &point)
{
    point.x = quint16(fieldAt(body, offset, 2));
    point.y = quint16(fieldAt(body, offset + 2, 2));
    point.temp = qint32(fieldAt(body, offset + 4, 4));
}

} // namespace

// A file of zero length counts as missing, so checkJpeg does not try to open it.
bool ParseTools::fileExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && info.size() > 0;
}

// Opens and closes the file by itself; parseFile then opens it anew, so its reading starts at byte
// 0 with the start marker still ahead.
bool ParseTools::checkJpeg(const QString &path)
{
    if (!fileExists(path)) {
        CALIDRA_LOG << "文件不存在";
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        CALIDRA_LOG << "文件打开失败";
        return false;
    }
    const QByteArray head = file.read(3);
    file.close();
    return isJpegStart(head);
}

quint16 ParseTools::bytesToUShort(const QByteArray &bytes)
{
    return quint16(fieldAt(bytes, 0, 2));
}

// The result is signed, so a stored length with its top bit set turns negative and is rejected in
// parseDevice.
qint32 ParseTools::bytesToInt(const QByteArray &bytes)
{
    return qint32(fieldAt(bytes, 0, 4));
}

// Offsets count from the byte after the length field: three texts of 20 bytes, three points of 8
// and four numbers of 4, 100 bytes in all. The length is kept as given and not compared with the
// body. The last number is a complement, so a stored 30 becomes a fuseRate of 70, and an absent
// one gives 100.
IrInfo ParseTools::decodeInfo(const QByteArray &body, int infoLength)
{
    IrInfo info;
    info.infoLength = infoLength;
    info.infoText1 = textAt(body, 0);
    info.infoText2 = textAt(body, 20);
    info.captureTime = textAt(body, 40);
    readPoint(body, 60, info.feat.spotPoint);
    readPoint(body, 68, info.feat.maxPoint);
    readPoint(body, 76, info.feat.minPoint);
    info.emissivity = fieldAt(body, 84, 4);
    info.colorLut = qint32(fieldAt(body, 88, 4));
    info.deviceUnit = qint32(fieldAt(body, 92, 4));
    // 64-bit so that an extreme complement cannot overflow.
    info.fuseRate = int(qint64(100) - qint32(fieldAt(body, 96, 4)));
    return info;
}

namespace {

// The first picture without the camera's status bars, 13 rows at the top and
// 13 at the bottom. A view into the decoded pixels rather than a copy of them:
// the decoded picture may be as large as the budget allows, and a second full
// copy would double that.
QImage withoutStatusBars(QImage decoded)
{
    // A picture 240 rows high keeps 214; one of 26 rows or fewer has nothing left and becomes
    // null.
    const int height = decoded.height() - 2 * CropRows;
    if (decoded.isNull() || height <= 0)
        return QImage();
    // The view only points into these pixels, so their owner moves to the heap and is deleted by
    // the cleanup function once the last image sharing the view's data is gone. Moving also keeps
    // the pixels unshared, as bits() would otherwise copy them.
    auto *owner = new QImage(std::move(decoded));
    uchar *top = owner->bits() + qsizetype(CropRows) * owner->bytesPerLine();
    QImage view(
        top, owner->width(), height, owner->bytesPerLine(), owner->format(),
        [](void *info) { delete static_cast<QImage *>(info); }, owner);
    // What QImage::copy carries over besides the pixels.
    view.setColorTable(owner->colorTable());
    view.setDotsPerMeterX(owner->dotsPerMeterX());
    view.setDotsPerMeterY(owner->dotsPerMeterY());
    view.setOffset(owner->offset());
    view.setDevicePixelRatio(owner->devicePixelRatio());
    view.setColorSpace(owner->colorSpace());
    for (const QString &key : owner->textKeys())
        view.setText(key, owner->text(key));
    return view;
}

QString pictureRefusal(const char *which, const PictureDecoder &picture, qint64 budget)
{
    return QStringLiteral("%1 %2 x %3 needs %4 MiB, above the %5 MiB budget")
        .arg(QLatin1String(which))
        .arg(picture.size().width())
        .arg(picture.size().height())
        .arg(ImageBudget::toMiB(picture.neededBytes()))
        .arg(ImageBudget::toMiB(budget));
}

void logRefusal(const char *message, const PictureDecoder &picture, qint64 budget)
{
    CALIDRA_LOG << message << picture.size().width() << "x" << picture.size().height() << "需要"
                << ImageBudget::toMiB(picture.neededBytes()) << "MiB，预算"
                << ImageBudget::toMiB(budget) << "MiB";
}

QString streamRefusal(const char *which, qint64 limit)
{
    return QStringLiteral("%1 has no end within the %2 bytes one section can hold")
        .arg(QLatin1String(which))
        .arg(limit);
}

QString sectionRefusal(const char *which, qint64 bytes)
{
    return QStringLiteral("%1 of %2 bytes is more than one section can hold")
        .arg(QLatin1String(which))
        .arg(bytes);
}

// Steps after the JPEG check, over an open device; closes it on every path.
ParseEntiy parseDevice(QIODevice &file)
{
    ParseEntiy entiy;
    // Every section must come through this one reader. It fetches whole blocks, so the device's
    // own position may already lie beyond the section being parsed.
    SectionReader reader(&file);
    QByteArray buffer;
    const qint64 budget = ImageBudget::bytes();

    if (reader.scanJpegEnd(buffer))
        CALIDRA_LOG << "jpeg结尾";
    if (reader.limitReached()) {
        CALIDRA_LOG << "现场照片超出字节数组容量";
        entiy.failure = streamRefusal("thermal picture stream", reader.sectionLimit());
    }
    // The limit is tested besides the last byte because a buffer cut off at the limit may happen
    // to end in D9.
    if (!endsWithD9(buffer) || reader.limitReached()) {
        CALIDRA_LOG << "现场照片读取错误";
        file.close();
        return entiy;
    }
    {
        // The decoder shares the stream's bytes, so this block ends its life before the next
        // section is read; otherwise the whole stream would stay in memory.
        PictureDecoder picture(buffer);
        if (!picture.fits(budget)) {
            logRefusal("现场照片超出内存预算：", picture, budget);
            entiy.failure = pictureRefusal("thermal picture", picture, budget);
            file.close();
            return entiy;
        }
        // The budget was checked from the headers, before any pixels are allocated. A stream that
        // does not decode leaves a null image here, and the parse goes on to the next section.
        entiy.thermalImage = withoutStatusBars(picture.decode());
    }
    CALIDRA_LOG << "现场照片读取结束,长度：" << buffer.size();

    // These three bytes are either the start of a second JPEG or the first three of the four size
    // bytes of the matrix.
    buffer = reader.read(3);
    if (isJpegStart(buffer)) {
        // The scan appends to the three bytes already in the buffer, so the photo's stream stays
        // complete for the decoder.
        if (reader.scanJpegEnd(buffer))
            CALIDRA_LOG << "jpeg结尾";
        if (reader.limitReached()) {
            CALIDRA_LOG << "可见光照片超出字节数组容量";
            entiy.failure = streamRefusal("visible photo stream", reader.sectionLimit());
        }
        if (!endsWithD9(buffer) || reader.limitReached()) {
            CALIDRA_LOG << "可见光照片读取错误";
            file.close();
            return entiy;
        }
        PictureDecoder picture(buffer);
        if (!picture.fits(budget)) {
            logRefusal("可见光照片超出内存预算：", picture, budget);
            entiy.failure = pictureRefusal("visible photo", picture, budget);
            file.close();
            return entiy;
        }
        entiy.cameraImage = picture.decode();
        CALIDRA_LOG << "可见光照片读取结束,长度：" << buffer.size();
        // An empty buffer tells the next step that the three bytes belonged to the photo.
        buffer.clear();
    }

    // Without a photo, three of the four size bytes are already here and one more completes them.
    // At the end of the file both branches come up short, and the size check catches it.
    if (buffer.isEmpty())
        buffer = reader.read(4);
    else
        buffer.append(reader.read(1));
    if (buffer.size() != 4) {
        CALIDRA_LOG << "读取温度数据错误";
        file.close();
        return entiy;
    }
    entiy.tempWidth = ParseTools::bytesToUShort(buffer.mid(0, 2));
    entiy.tempHeight = ParseTools::bytesToUShort(buffer.mid(2, 2));
    CALIDRA_LOG << "温度数据宽 = " << entiy.tempWidth;
    CALIDRA_LOG << "温度数据高 = " << entiy.tempHeight;

    // A section a byte array cannot hold is a short read, found before reading.
    const qint64 tempBytes = 2 * qint64(entiy.tempWidth) * entiy.tempHeight;
    // The product is 64-bit because 65535 x 65535 cells of two bytes make 8589672450 bytes.
    const bool tempFits = tempBytes <= reader.sectionLimit();
    if (!tempFits) {
        CALIDRA_LOG << "温度数据超出字节数组容量：" << tempBytes;
        entiy.failure = sectionRefusal("temperature matrix", tempBytes);
    }
    QByteArray section = tempFits ? reader.read(tempBytes) : QByteArray();
    // An oversized section arrives here as an empty array and takes the same exit as a short one.
    // Width and height are already set by then, so they do not prove that tempData was filled. A
    // matrix with a zero side needs no bytes and passes.
    if (section.size() != tempBytes) {
        CALIDRA_LOG << "温度数据读取异常";
        file.close();
        return entiy;
    }
    entiy.tempData = section;
    CALIDRA_LOG << "温度数据读取完成";

    buffer = reader.read(4);
    if (buffer.size() < 4) {
        CALIDRA_LOG << "读取灰度图分辨率出错";
        file.close();
        return entiy;
    }
    entiy.greyWidth = ParseTools::bytesToUShort(buffer.mid(0, 2));
    entiy.greyHeight = ParseTools::bytesToUShort(buffer.mid(2, 2));

    // The grey image has a size of its own and one byte per cell; nothing here requires it to
    // match the matrix.
    const qint64 greyBytes = qint64(entiy.greyWidth) * entiy.greyHeight;
    const bool greyFits = greyBytes <= reader.sectionLimit();
    if (!greyFits) {
        CALIDRA_LOG << "灰度图超出字节数组容量：" << greyBytes;
        entiy.failure = sectionRefusal("grey image", greyBytes);
    }
    section = greyFits ? reader.read(greyBytes) : QByteArray();
    if (section.size() != greyBytes) {
        CALIDRA_LOG << "读取灰度图数据出错";
        file.close();
        return entiy;
    }
    entiy.greyData = section;
    CALIDRA_LOG << "灰度图读取完成：" << entiy.greyData.size();

    buffer = reader.read(4);
    if (buffer.size() < 4) {
        CALIDRA_LOG << "读取设备信息长度错误";
        file.close();
        return entiy;
    }
    CALIDRA_LOG << "设备信息长度toHex：" << buffer.toHex();
    const qint32 length = ParseTools::bytesToInt(buffer);
    // The stored length includes its own four bytes, so 104 means a body of 100. Widening comes
    // before the subtraction, which could overflow for a very negative length.
    const qint64 bodyLength = qint64(length) - 4;
    CALIDRA_LOG << "设备信息长度：" << bodyLength;
    const bool bodyFits = bodyLength <= reader.sectionLimit();
    if (!bodyFits) {
        CALIDRA_LOG << "设备信息超出字节数组容量：" << bodyLength;
        entiy.failure = sectionRefusal("device information", bodyLength);
    }
    section = bodyFits ? reader.read(bodyLength) : QByteArray();
    CALIDRA_LOG << "读取到的长度：" << section.size();
    // A length of exactly 4 is accepted with an empty body. A negative body length makes the
    // reader return nothing and ends here.
    if (length < 4 || section.size() != bodyLength) {
        CALIDRA_LOG << "读取设备信息错误";
        file.close();
        return entiy;
    }
    file.close();
    entiy.info = ParseTools::decodeInfo(section, length);
    CALIDRA_LOG << "文件解析完成";
    return entiy;
}

} // namespace

ParseEntiy ParseTools::parseFile(const QString &path)
{
    if (!checkJpeg(path)) {
        CALIDRA_LOG << "目标文件不是JPEG格式";
        return ParseEntiy();
    }
    QFile file(path);
    // Our reader buffers in blocks itself.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        CALIDRA_LOG << "文件打开失败";
        return ParseEntiy();
    }
    return parseDevice(file);
}

// Runs the same steps as parseFile without touching the disk; fewer than three bytes fail the
// start check.
ParseEntiy ParseTools::parseData(const QByteArray &bytes)
{
    if (!isJpegStart(bytes.left(3))) {
        CALIDRA_LOG << "目标文件不是JPEG格式";
        return ParseEntiy();
    }
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    return parseDevice(device);
}
