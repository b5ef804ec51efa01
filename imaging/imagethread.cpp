/*
 * Renders a palette picture, alone or blended with the photo, on a worker thread. The setters
 * store the inputs in plain members without a lock, so they belong before start(); run() then
 * calls render() and emits the result once. The unscaled palette picture stays in thermalUsed,
 * ready to be handed to a later render.
 */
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

void ImageThread::setDisplaySize(const QSize &size)
{
    displaySize = size;
}

void ImageThread::setReusableThermal(const QImage &thermal)
{
    reusableThermal = thermal;
}

QImage ImageThread::renderThermal() const
{
    return renderPalette(greyData, greyWidth, greyHeight, palette);
}

QImage ImageThread::renderFused() const
{
    return fuse(nullptr);
}

// fuseImages, step by step, so that the palette picture at the fusion size can
// be kept for the next rate.
QImage ImageThread::fuse(QImage *thermalAtFusionSize) const
{
    // A reusable picture wins over the grey data and is not checked against the palette, so the
    // caller must drop it when either changes.
    QImage thermal = reusableThermal.sizeInBytes() > 0 ? reusableThermal : renderThermal();
    if (thermal.sizeInBytes() < 1 || cameraImage.sizeInBytes() < 1)
        return QImage();
    const QSize size = fusionSize(cameraImage, thermal);
    thermal = toFusionSize(thermal, size);
    if (thermalAtFusionSize)
        *thermalAtFusionSize = thermal;
    return blendImages(toFusionSize(cameraImage, size), thermal, fuseRate);
}

QImage ImageThread::render()
{
    QImage picture;
    if (mode == FuseMode) {
        picture = fuse(&thermalUsed);
    } else if (mode == ThermalMode) {
        picture = reusableThermal.sizeInBytes() > 0 ? reusableThermal : renderThermal();
        thermalUsed = picture;
    }
    // Scaling comes after thermalUsed is set, so the kept picture stays at the fusion size.
    if (!displaySize.isEmpty() && !picture.isNull() && picture.size() != displaySize)
        picture = picture.scaled(displaySize, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // A second render() without new inputs yields a null image.
    cameraImage = QImage();
    greyData = QByteArray();
    reusableThermal = QImage();
    return picture;
}

void ImageThread::run()
{
    // Any other mode ends the thread without a signal.
    if (mode != FuseMode && mode != ThermalMode)
        return;
    emit availableFuse(this, render());
}
