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
    // The extras are made only for a usable result.
    static LoadedFile prepare(const ParseEntiy &entiy);

    ParseEntiy entiy;
    MeanMatrix means;   // 3 x 3 means of the temperature matrix
    QImage fusionPhoto; // the photo at the size the blend needs; null without a photo
    QSize pictureSize;  // size of every picture rendered for the file, before fitting
};

Q_DECLARE_METATYPE(LoadedFile)

#endif // LOADEDFILE_H
