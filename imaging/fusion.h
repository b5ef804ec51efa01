#ifndef FUSION_H
#define FUSION_H

#include <QImage>

// Opaque per-channel blend of two pictures of the same size: fuseRate percent
// of the palette picture, the rest of the photo, each product rounded to float
// and the sum truncated. A null image when the sizes differ.
QImage blendImages(const QImage &photo, const QImage &thermal, int fuseRate);

// The photo and the palette picture brought to one size (whichever holds more
// bytes is shrunk smoothly to the other's size) and blended.
QImage fuseImages(const QImage &photo, const QImage &thermal, int fuseRate);

#endif // FUSION_H
