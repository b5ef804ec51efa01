#include "picturedecoder.h"

#include "imagebudget.h"
#include "jpegframe.h"
#include "qtcompat.h"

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
    // The picture passed our budget, counted from its headers for the format
    // it decodes to. Qt 6's own limit counts its own way (a grey picture as if
    // it had four bytes a pixel) and would refuse some that Qt 5 decodes, so
    // it is switched off and ours is the one limit on both.
    QtCompat::setImageAllocationLimit(0);
    return reader.read();
}
