#ifndef PICTUREDECODER_H
#define PICTUREDECODER_H

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QSize>

// One picture stream of a file: what decoding it would cost, told by its
// headers alone, and then the decoding, format detected from the data.
class PictureDecoder
{
public:
    explicit PictureDecoder(const QByteArray &stream);
    PictureDecoder(const PictureDecoder &) = delete;
    PictureDecoder &operator=(const PictureDecoder &) = delete;

    // Invalid when the headers do not tell it; such a stream is not decoded.
    QSize size() const { return pictureSize; }
    // The decoded picture plus what the decoder keeps for the whole image
    // besides it.
    qint64 neededBytes() const { return needed; }
    // A budget of 0 has no limit.
    bool fits(qint64 budget) const { return budget == 0 || needed <= budget; }

    // Null when the stream does not decode or its size is unknown.
    QImage decode();

private:
    QBuffer device;
    QImageReader reader;
    QSize pictureSize;
    qint64 needed = 0;
};

#endif // PICTUREDECODER_H
