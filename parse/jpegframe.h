#ifndef JPEGFRAME_H
#define JPEGFRAME_H

#include <QByteArray>
#include <QSize>
#include <QVector>

// The frame of a JPEG stream as its markers tell it, read without decoding.
// A progressive stream, or one whose first scan leaves components out, makes
// the decoder keep the coefficients of the whole image besides the picture
// itself; for an 8000 x 8000 frame that is almost 200 MB more.
class JpegFrame
{
public:
    explicit JpegFrame(const QByteArray &stream);

    bool hasFrame() const { return frameFound; }
    QSize size() const { return frameSize; }
    bool buffersWholeImage() const;
    // The whole-image coefficient buffers; 0 when the decoder needs none.
    qint64 coefficientBytes() const;

private:
    struct Component
    {
        int horizontal;
        int vertical;
    };

    void readFrame(const uchar *segment, int length, bool isProgressive);

    bool frameFound = false;
    bool progressive = false;
    int firstScanComponents = 0;
    QSize frameSize;
    QVector<Component> components;
};

#endif // JPEGFRAME_H
