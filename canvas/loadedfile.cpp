/*
 * Turns a parse result into a record ready to show: first the matrix means, then the photo at
 * blend size, then a rendered first picture. Each stage builds on the one before, and an early
 * return leaves the later fields at their defaults.
 */
#include "loadedfile.h"

#include "fusion.h"
#include "imagethread.h"
#include "viewmapping.h"

LoadedFile LoadedFile::prepare(const ParseEntiy &entiy, const QSize &area)
{
    LoadedFile file;
    file.entiy = entiy;
    // An unusable result still goes back with its entiy set, so the receiver can see that it is
    // invalid.
    if (!entiy.isValid())
        return file;
    file.means = MeanMatrix(entiy.tempData, entiy.tempWidth, entiy.tempHeight);
    prepareFirstPicture(file, area);
    return file;
}

void LoadedFile::prepareFirstPicture(LoadedFile &file, const QSize &area)
{
    const ParseEntiy &entiy = file.entiy;
    const QSize grey(entiy.greyWidth, entiy.greyHeight);
    if (grey.isEmpty())
        return;
    if (entiy.cameraImage.sizeInBytes() > 0) {
        // Scaled here once, not on every slider step; the blend is the same.
        file.pictureSize = fusionSize(entiy.cameraImage, grey);
        file.fusionPhoto = toFusionSize(entiy.cameraImage, file.pictureSize);
    } else {
        file.pictureSize = grey;
    }
    if (area.isEmpty())
        return;
    ImageThread renderer(file.fusionPhoto.isNull() ? ImageThread::ThermalMode
                                                   : ImageThread::FuseMode);
    // Data and display size must both be set before render(), whose return value is the finished
    // picture; the thread is never started.
    renderer.setFuseData(file.fusionPhoto, entiy.greyData, entiy.greyWidth, entiy.greyHeight,
                         entiy.info.colorLut, entiy.info.fuseRate);
    renderer.setDisplaySize(ViewMapping::fit(file.pictureSize, area));
    file.firstPicture = renderer.render();
    file.firstThermal = renderer.usedThermal();
}
