#ifndef FUSION_H
#define FUSION_H

#include <QImage>
#include <QSize>

// Opaque per-channel blend of two pictures of the same size: fuseRate percent
// of the palette picture, the rest of the photo, each product rounded to float
// and the sum truncated. A null image when the sizes differ.
QImage blendImages(const QImage &photo, const QImage &thermal, int fuseRate);

// The photo and the palette picture brought to one size (whichever holds more
// bytes is shrunk smoothly to the other's size) and blended.
QImage fuseImages(const QImage &photo, const QImage &thermal, int fuseRate);

// The size fuseImages blends at: the photo's when the palette picture holds
// more bytes, else the palette picture's.
QSize fusionSize(const QImage &photo, const QImage &thermal);
// The same before the palette picture exists: renderPalette makes it
// Format_RGB32 at the grey image's size.
QSize fusionSize(const QImage &photo, const QSize &greySize);
// A picture brought to the fusion size the way fuseImages does it; the picture
// itself when it has that size already. A photo brought there once per file
// blends to the same pixels as the photo itself, without scaling every time.
QImage toFusionSize(const QImage &picture, const QSize &size);

#endif // FUSION_H
