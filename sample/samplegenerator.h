#ifndef SAMPLEGENERATOR_H
#define SAMPLEGENERATOR_H

#include <QByteArray>
#include <QSize>
#include <QtGlobal>

// Writes synthetic radiometric JPEGs that look like a real shot: a scene with
// a few hot and cold objects, its palette picture, an optional visible photo,
// the temperature matrix, the grey image and a complete device block.
// The same seed gives the same bytes.
class SampleGenerator
{
public:
    // The camera's usual frame (thermal picture, matrix, grey image, device
    // points) and the visible photo, which shows the same scene at twice the size.
    static constexpr int FrameWidth = 240;
    static constexpr int FrameHeight = 320;
    static constexpr int PhotoWidth = 480;
    static constexpr int PhotoHeight = 640;

    // Other frame sizes show the same scene stretched; the reader crops the
    // status bars off the thermal picture, so a frame needs some height.
    static constexpr int MinimumFrameWidth = 8;
    static constexpr int MinimumFrameHeight = 32;
    static constexpr int MaximumFrameSide = 4096;

    // The photo may have a size of its own (a camera with a high-resolution
    // visible sensor); it shows the scene stretched to that size.
    static constexpr int MinimumPhotoSide = 8;
    static constexpr int MaximumPhotoSide = 8192;

    // Empty when the pictures cannot be encoded as JPEG, or for a frame or
    // photo size out of range.
    static QByteArray generate(quint32 seed = 1, bool withPhoto = true);
    // The photo at twice the frame's size.
    static QByteArray generate(quint32 seed, bool withPhoto, const QSize &frame);
    static QByteArray generate(quint32 seed, bool withPhoto, const QSize &frame,
                               const QSize &photo);
};

#endif // SAMPLEGENERATOR_H
