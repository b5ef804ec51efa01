#ifndef SAMPLELAYOUT_H
#define SAMPLELAYOUT_H

#include <QByteArray>

// Where the sections of a well-formed radiometric file begin, found the way
// the reader finds them, for tests that damage one field of a real-looking
// file. Offsets are -1 where the file has no such section.
class SampleLayout
{
public:
    explicit SampleLayout(const QByteArray &file);

    bool isComplete() const { return end > 0; }

    int thermalFrame = -1; // the first picture's start-of-frame marker
    int thermalEnd = -1;   // one past its FF D9
    int photoFrame = -1;
    int photoEnd = -1; // thermalEnd when the file has no photo
    int tempHeader = -1;
    int tempData = -1;
    int greyHeader = -1;
    int greyData = -1;
    int deviceLength = -1;
    int deviceBody = -1;
    int end = -1; // one past the device body

    // Frame height and width sit 5 and 7 bytes after the marker, big-endian.
    static constexpr int FrameHeightOffset = 5;
    static constexpr int FrameWidthOffset = 7;

    // The first start-of-frame marker of the JPEG stream at from, or -1.
    static int frameMarker(const QByteArray &file, int from);
    // One past the first FF D9 both of whose bytes lie at or after from, or -1.
    static int jpegEnd(const QByteArray &file, int from);
};

#endif // SAMPLELAYOUT_H
