#include "loadedfile.h"

#include "fusion.h"

LoadedFile LoadedFile::prepare(const ParseEntiy &entiy)
{
    LoadedFile file;
    file.entiy = entiy;
    if (!entiy.isValid())
        return file;
    file.means = MeanMatrix(entiy.tempData, entiy.tempWidth, entiy.tempHeight);
    const QSize grey(entiy.greyWidth, entiy.greyHeight);
    if (grey.isEmpty())
        return file;
    if (entiy.cameraImage.sizeInBytes() > 0) {
        // Scaled here once, not on every slider step; the blend is the same.
        file.pictureSize = fusionSize(entiy.cameraImage, grey);
        file.fusionPhoto = toFusionSize(entiy.cameraImage, file.pictureSize);
    } else {
        file.pictureSize = grey;
    }
    return file;
}
