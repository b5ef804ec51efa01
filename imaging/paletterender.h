#ifndef PALETTERENDER_H
#define PALETTERENDER_H

#include <QByteArray>
#include <QImage>

// The grey image (width x height bytes, row by row) through palette `palette`
// as an opaque Format_RGB32 picture; a null image when the bytes do not match
// the size. An index outside the known palettes renders the grey as it is.
QImage renderPalette(const QByteArray &grey, int width, int height, int palette);

#endif // PALETTERENDER_H
