#ifndef SAMPLEGENERATOR_H
#define SAMPLEGENERATOR_H

#include <QByteArray>
#include <QtGlobal>

// Writes synthetic radiometric JPEGs that look like a real shot: a scene with
// a few hot and cold objects, its palette picture, an optional visible photo,
// the temperature matrix, the grey image and a complete device block.
// The same seed gives the same bytes.
class SampleGenerator
{
public:
    // The camera's frame (thermal picture, matrix, grey image, device points)
    // and the visible photo, which shows the same scene at twice the size.
    static constexpr int FrameWidth = 240;
    static constexpr int FrameHeight = 320;
    static constexpr int PhotoWidth = 480;
    static constexpr int PhotoHeight = 640;

    // Empty when the pictures cannot be encoded as JPEG.
    static QByteArray generate(quint32 seed = 1, bool withPhoto = true);
};

#endif // SAMPLEGENERATOR_H
