#ifndef IMAGETHREAD_H
#define IMAGETHREAD_H

#include <QByteArray>
#include <QImage>
#include <QThread>

// Renders one picture on a thread of its own: the grey image through a palette,
// blended with the visible photo, delivered once through availableFuse.
class ImageThread : public QThread
{
    Q_OBJECT
public:
    enum Mode { FuseMode = 1 };

    explicit ImageThread(int mode, QObject *parent = nullptr);
    ~ImageThread() override;

    void setFuseData(const QImage &camera, const QByteArray &grey, int width, int height,
                     int palette, int fuseRate);
    QImage renderThermal() const;
    QImage renderFused() const;

signals:
    void availableFuse(ImageThread *thread, QImage fuseImage);

protected:
    void run() override;

private:
    int mode;
    QByteArray greyData;
    int greyWidth = 0;
    int greyHeight = 0;
    int palette = 0;
    QImage cameraImage;
    int fuseRate = 50;
};

#endif // IMAGETHREAD_H
