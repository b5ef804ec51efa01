/*
 * Walks a radiometric file from front to back and records where each section begins: one or two
 * JPEG pictures, the temperature matrix, the grey image and the device block. Each offset is
 * computed from the one before it. The constructor therefore returns at the first section that
 * does not fit and leaves the later members at -1.
 */
#include "samplelayout.h"

namespace {

int u16At(const QByteArray &b, int at)
{
    return uchar(b[at]) | (uchar(b[at + 1]) << 8);
}

qint32 i32At(const QByteArray &b, int at)
{
    return qint32(quint32(uchar(b[at])) | (quint32(uchar(b[at + 1])) << 8) |
                  (quint32(uchar(b[at + 2])) << 16) | (quint32(uchar(b[at + 3])) << 24));
}

} // namespace

int SampleLayout::jpegEnd(const QByteArray &file, int from)
{
    bool flag = false;
    for (int i = from; i < file.size(); ++i) {
        const uchar b = uchar(file[i]);
        if (flag && b == 0xD9)
            return i + 1;
        flag = b == 0xFF;
    }
    return -1;
}

int SampleLayout::frameMarker(const QByteArray &file, int from)
{
    int pos = from + 2;
    while (pos + 3 < file.size() && uchar(file[pos]) == 0xFF) {
        const uchar marker = uchar(file[pos + 1]);
        if (marker >= 0xC0 && marker <= 0xC2)
            return pos;
        // The big-endian segment length counts its own two bytes but not the marker, hence the 2.
        pos += 2 + ((uchar(file[pos + 2]) << 8) | uchar(file[pos + 3]));
    }
    return -1;
}

SampleLayout::SampleLayout(const QByteArray &file)
{
    thermalFrame = frameMarker(file, 0);
    thermalEnd = jpegEnd(file, 0);
    if (thermalEnd < 0)
        return;
    photoEnd = thermalEnd;
    if (file.mid(thermalEnd, 3) == QByteArray("\xFF\xD8\xFF", 3)) {
        photoFrame = frameMarker(file, thermalEnd);
        photoEnd = jpegEnd(file, thermalEnd + 3);
        if (photoEnd < 0)
            return;
    }
    tempHeader = photoEnd;
    if (tempHeader + 4 > file.size())
        return;
    tempData = tempHeader + 4;
    // Worked in 64 bits, since two 16-bit sides can ask for 2 * 65535 * 65535 bytes.
    const qint64 greyAt =
        tempData + 2 * qint64(u16At(file, tempHeader)) * u16At(file, tempHeader + 2);
    if (greyAt + 4 > file.size())
        return;
    greyHeader = int(greyAt);
    greyData = greyHeader + 4;
    const qint64 deviceAt =
        greyData + qint64(u16At(file, greyHeader)) * u16At(file, greyHeader + 2);
    if (deviceAt + 4 > file.size())
        return;
    deviceLength = int(deviceAt);
    deviceBody = deviceLength + 4;
    const qint64 bodyEnd = deviceLength + qint64(i32At(file, deviceLength));
    // The length counts its own four bytes, so a value below 4 leaves end at -1.
    if (bodyEnd >= deviceBody && bodyEnd <= file.size())
        end = int(bodyEnd);
}
