#ifndef LOADEDFILE_H
#define LOADEDFILE_H

#include "meanmatrix.h"
#include "parseentiy.h"

#include <QImage>
#include <QMetaType>
#include <QSize>

// One file as the canvas takes it: the parse result and what the canvas works
// out from it once per file. Made on the worker that read the file, so that
// taking even a large one costs the interface thread next to nothing.
class LoadedFile
{
public:
    // The extras are made only for a usable result; the first picture only
    // when the canvas area is known.
    static LoadedFile prepare(const ParseEntiy &entiy, const QSize &area = QSize());

    ParseEntiy entiy;
    MeanMatrix means;   // 3 x 3 means of the temperature matrix
    QImage fusionPhoto; // the photo at the size the blend needs; null without a photo
    QSize pictureSize;  // size of every picture rendered for the file, before fitting
    // The file's own palette and fusion rate, rendered and fitted into the
    // area, so that the picture comes with the file; and its palette picture
    // at the blend size, for the next fusion rate.
    QImage firstPicture;
    QImage firstThermal;

private:
    static void prepareFirstPicture(LoadedFile &file, const QSize &area);
};

Q_DECLARE_METATYPE(LoadedFile)

#endif // LOADEDFILE_H
