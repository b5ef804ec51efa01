#include "imagethread.h"

// Placeholder until the renderer lands.
ImageThread::ImageThread(int mode, QObject *parent) : QThread(parent), mode(mode) {}

ImageThread::~ImageThread() = default;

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
    return QImage();
}

QImage ImageThread::renderFused()
{
    return QImage();
}

void ImageThread::run()
{
    if (mode == FuseMode)
        emit availableFuse(this, renderFused());
}
