#include "loadedfile.h"

#include "fusion.h"
#include "imagethread.h"
#include "viewmapping.h"

#include <QSemaphore>
#include <QThreadPool>

#include <atomic>
#include <memory>

LoadedFile LoadedFile::prepare(const ParseEntiy &entiy, const QSize &area)
{
    LoadedFile file;
    file.entiy = entiy;
    if (!entiy.isValid())
        return file;
    // The mean table is built beside the picture by a pool thread, or here
    // after it should none have begun by then: nobody waits for a thread
    // that a busy machine has not yet run.
    struct Means
    {
        std::atomic<bool> claimed{false};
        QSemaphore done;
        MeanMatrix table;
    };
    const auto means = std::make_shared<Means>();
    const QByteArray data = entiy.tempData;
    const int width = entiy.tempWidth;
    const int height = entiy.tempHeight;
    const auto build = [means, data, width, height] {
        if (means->claimed.exchange(true))
            return;
        means->table = MeanMatrix(data, width, height);
        means->done.release();
    };
    QThreadPool::globalInstance()->tryStart(build);
    prepareFirstPicture(file, area);
    build();
    means->done.acquire();
    file.means = means->table;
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
    renderer.setFuseData(file.fusionPhoto, entiy.greyData, entiy.greyWidth, entiy.greyHeight,
                         entiy.info.colorLut, entiy.info.fuseRate);
    renderer.setDisplaySize(ViewMapping::fit(file.pictureSize, area));
    file.firstPicture = renderer.render();
    file.firstThermal = renderer.usedThermal();
}
