#ifndef SMOOTHSCALE_H
#define SMOOTHSCALE_H

#include <QImage>

// The picture resized smoothly to width x height, pixel for pixel what
// QImage::scaled(..., Qt::IgnoreAspectRatio, Qt::SmoothTransformation) gives on
// Qt 5.15, whichever Qt the program runs on. Qt 5 scales every format in one
// of six working formats (32-bit opaque or premultiplied, their byte-ordered
// and 64-bit kin) and converts the others first; Qt 6 scales many formats in
// place, with other rounding. Converted here the same way, both Qt versions
// scale the same pixels to the same result.
QImage smoothScaled(const QImage &image, int width, int height);

#endif // SMOOTHSCALE_H
