#include "imagethread.h"

#include "fusion.h"
#include "logline.h"
#include "paletterender.h"

#include <QMetaType>

ImageThread::ImageThread(int mode, QObject *parent) : QThread(parent), mode(mode)
{
    // The result signal carries the thread itself across threads.
    qRegisterMetaType<ImageThread *>("ImageThread*");
}

ImageThread::~ImageThread()
{
    CALIDRA_LOG << "ImageThread析构";
}

void ImageThread::setFuseData(const QImage &camera, const QByteArray &grey, int width, int height,
                              int palette, int fuseRate)
{
    cameraImage = camera;
    greyData = grey;
    greyWidth = width;
    greyHeight = height;
    this->palette = palette;
    this->fuseRate = fuseRate;
}

QImage ImageThread::renderThermal() const
{
    return renderPalette(greyData, greyWidth, greyHeight, palette);
}

QImage ImageThread::renderFused() const
{
    return fuseImages(cameraImage, renderThermal(), fuseRate);
}

void ImageThread::run()
{
    if (mode == FuseMode)
        emit availableFuse(this, renderFused());
}
