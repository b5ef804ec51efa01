#ifndef IMAGETHREAD_H
#define IMAGETHREAD_H

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QThread>

// Renders one picture on a thread of its own: the grey image through a palette,
// blended with the visible photo, delivered once through availableFuse.
class ImageThread : public QThread
{
    Q_OBJECT
public:
    // FuseMode blends with the photo; ThermalMode delivers the palette picture
    // alone, for a file that carries no photo.
    enum Mode { FuseMode = 1, ThermalMode = 2 };

    explicit ImageThread(int mode, QObject *parent = nullptr);
    ~ImageThread() override;

    void setFuseData(const QImage &camera, const QByteArray &grey, int width, int height,
                     int palette, int fuseRate);
    // The delivered picture is scaled to this size without smoothing, as the
    // canvas shows it; an empty size delivers it as rendered.
    void setDisplaySize(const QSize &size);
    // A palette picture of the same grey image and palette, at the fusion
    // size, from an earlier render: a new fusion rate then only blends.
    void setReusableThermal(const QImage &thermal);

    QImage renderThermal() const;
    QImage renderFused() const;
    // What run() delivers, rendered on the calling thread; the inputs are let
    // go afterwards, so that their memory is freed on this thread.
    QImage render();
    // The palette picture at the fusion size that the last run blended (or,
    // in ThermalMode, delivered); for the next render of the same palette.
    QImage usedThermal() const { return thermalUsed; }

signals:
    void availableFuse(ImageThread *thread, QImage fuseImage);

protected:
    void run() override;

private:
    QImage fuse(QImage *thermalAtFusionSize) const;

    int mode;
    QByteArray greyData;
    int greyWidth = 0;
    int greyHeight = 0;
    int palette = 0;
    QImage cameraImage;
    int fuseRate = 50;
    QSize displaySize;
    QImage reusableThermal;
    QImage thermalUsed;
};

#endif // IMAGETHREAD_H
