#include "picturedecoder.h"

#include "imagebudget.h"
#include "jpegframe.h"

PictureDecoder::PictureDecoder(const QByteArray &stream)
{
    // Shares the caller's bytes; nothing is copied.
    device.setData(stream);
    device.open(QIODevice::ReadOnly);
    reader.setDevice(&device);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return;
    pictureSize = size;
    needed =
        ImageBudget::imageBytes(size, reader.imageFormat()) + JpegFrame(stream).coefficientBytes();
}

QImage PictureDecoder::decode()
{
    if (!pictureSize.isValid())
        return QImage();
    return reader.read();
}
