#ifndef CANVASFIXTURE_H
#define CANVASFIXTURE_H

// Helpers for the canvas tests: parse results built in memory, a canvas with
// a known area and picture, synthesized mouse input and captured log lines.

#include "detachedthreads.h"
#include "drawlabel.h"
#include "imagethread.h"
#include "loadthread.h"
#include "logcapture.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QMouseEvent>
#include <QMutex>
#include <QPointer>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QSemaphore>
#include <QStringList>
#include <QTest>
#include <QtEndian>
#include <functional>
#include <memory>
#include <vector>

namespace canvastest {

using CellFunction = std::function<int(int x, int y)>;

inline QByteArray matrixBytes(int width, int height, const CellFunction &tenths)
{
    QByteArray bytes(2 * width * height, '\0');
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            qToLittleEndian<qint16>(qint16(tenths(x, y)),
                                    reinterpret_cast<uchar *>(bytes.data()) + 2 * (y * width + x));
    return bytes;
}

// A valid record with the given matrix; a visible photo only when asked for.
inline ParseEntiy makeEntiy(int tempWidth, int tempHeight, const CellFunction &tenths,
                            bool withPhoto = false)
{
    ParseEntiy e;
    e.thermalImage = QImage(16, 40, QImage::Format_RGB32);
    e.thermalImage.fill(Qt::gray);
    if (withPhoto) {
        e.cameraImage = QImage(8, 6, QImage::Format_RGB32);
        e.cameraImage.fill(Qt::darkCyan);
    }
    e.tempWidth = tempWidth;
    e.tempHeight = tempHeight;
    e.tempData = matrixBytes(tempWidth, tempHeight, tenths);
    e.greyWidth = 4;
    e.greyHeight = 3;
    e.greyData = QByteArray(12, '\x40');
    return e;
}

inline QByteArray jpegBytes(const QSize &size, const QColor &color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

inline QByteArray u16(int value)
{
    QByteArray b(2, '\0');
    qToLittleEndian<quint16>(quint16(value), reinterpret_cast<uchar *>(b.data()));
    return b;
}

inline QByteArray i32(qint32 value)
{
    QByteArray b(4, '\0');
    qToLittleEndian<qint32>(value, reinterpret_cast<uchar *>(b.data()));
    return b;
}

// A radiometric file: thermal picture, optional photo, matrix, a 4 x 3 grey
// image and a complete device block whose hottest point has the given temp.
inline QByteArray radiometricFile(int tempWidth, int tempHeight, const CellFunction &tenths,
                                  bool withPhoto, int deviceUnit = 0, qint32 maxTemp = 365)
{
    QByteArray file = jpegBytes(QSize(16, 40), Qt::gray);
    if (withPhoto)
        file += jpegBytes(QSize(8, 6), Qt::darkCyan);
    file += u16(tempWidth) + u16(tempHeight) + matrixBytes(tempWidth, tempHeight, tenths);
    file += u16(4) + u16(3) + QByteArray(12, '\x40');
    QByteArray body(60, '\0');
    body += u16(120) + u16(160) + i32(300);     // centre
    body += u16(200) + u16(300) + i32(maxTemp); // hottest
    body += u16(3) + u16(4) + i32(-55);         // coldest
    body += i32(95) + i32(1) + i32(deviceUnit) + i32(40);
    file += i32(4 + body.size()) + body;
    return file;
}

inline QString writeFile(const QString &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir + QLatin1Char('/') + name;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

inline QPixmap filledPixmap(const QSize &size, const QColor &color)
{
    QPixmap pixmap(size);
    pixmap.fill(color);
    return pixmap;
}

inline void setArea(DrawLabel *canvas, const QSize &area)
{
    QResizeEvent event(area, QSize());
    QApplication::sendEvent(canvas, &event);
}

// Area, record and a shown picture, as after a render delivered. A record
// without a photo starts no render here, so the picture stays the test's own.
inline void loadCanvas(DrawLabel *canvas, const QSize &area, const ParseEntiy &e,
                       const QSize &picture, const QColor &color = Qt::black)
{
    setArea(canvas, area);
    LoadedFile file = LoadedFile::prepare(e);
    if (e.cameraImage.isNull())
        file.pictureSize = QSize();
    canvas->onLoaded(file);
    canvas->showPicture(filledPixmap(picture, color));
}

// Waits for every detached worker to finish and be deleted: none may still run
// when the test program tears the application down.
inline bool settleDetached()
{
    const bool finished =
        QTest::qWaitFor([] { return DetachedThreads::running() == 0; }, 10000);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return finished;
}

inline void mouse(QWidget *widget, QEvent::Type type, const QPoint &pos,
                  Qt::MouseButton button = Qt::LeftButton)
{
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::MouseButtons() : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(pos), widget->mapToGlobal(pos),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Press at the first point, move through the others, release at the last.
inline void drag(QWidget *widget, const QList<QPoint> &points,
                 Qt::MouseButton button = Qt::LeftButton)
{
    mouse(widget, QEvent::MouseButtonPress, points.first(), button);
    for (int i = 1; i < points.size(); ++i)
        mouse(widget, QEvent::MouseMove, points.at(i), button);
    mouse(widget, QEvent::MouseButtonRelease, points.last(), button);
}

// A load worker that starts reading only when the test lets it.
class GatedLoadThread : public LoadThread
{
public:
    GatedLoadThread(const QString &path, QSemaphore *gate) : LoadThread(path), gate(gate) {}

protected:
    void run() override
    {
        gate->acquire();
        LoadThread::run();
    }

private:
    QSemaphore *gate;
};

// A render worker that delivers a plain picture of a chosen colour when the
// test lets it, standing in for the palette renderer.
class FakeImageThread : public ImageThread
{
public:
    FakeImageThread(const QImage &picture, QSemaphore *gate)
        : ImageThread(ImageThread::FuseMode), picture(picture), gate(gate)
    {
    }

protected:
    void run() override
    {
        if (gate)
            gate->acquire();
        emit availableFuse(this, picture);
    }

private:
    QImage picture;
    QSemaphore *gate;
};

// A canvas whose workers the test can hold back and release in any order.
class TestCanvas : public DrawLabel
{
public:
    explicit TestCanvas(QWidget *parent = nullptr) : DrawLabel(parent) {}
    ~TestCanvas() override { finishWorkers(); }

    // Lets every held-back worker run to its end. Their deliveries and
    // self-deletions are then queued for the event loop.
    void finishWorkers()
    {
        for (const auto &gate : gates)
            gate->release(1);
        for (const QPointer<QThread> &thread : threads)
            if (thread)
                thread->wait();
    }

    // Finishes the workers of every test canvas under parent and lets their
    // queued deliveries and deletions run.
    static void settleAll(QWidget *parent)
    {
        const auto canvases = parent->findChildren<DrawLabel *>();
        for (DrawLabel *canvas : canvases)
            if (auto *testCanvas = dynamic_cast<TestCanvas *>(canvas))
                testCanvas->finishWorkers();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!settleDetached())
            qWarning("a detached worker is still running");
    }

    bool gateParses = false;
    bool gateRenders = false;
    QSize renderSize = QSize(256, 192);
    // Render n (counted from 0) delivers a picture of renderColor(n).
    static QColor renderColor(int n)
    {
        return QColor(QColor::fromHsv((n * 47) % 360, 200, 200).rgb());
    }

    QList<QSemaphore *> parseGates;
    QList<QSemaphore *> renderGates;
    QList<QPointer<LoadThread>> parseWorkers;
    QList<int> renderModes;
    QList<QPointer<ImageThread>> renderWorkers;
    int renderCount = 0;

    using DrawLabel::drawImageExtremes;
    using DrawLabel::drawMarker;
    using DrawLabel::drawTextBox;

protected:
    LoadThread *newLoadThread(const QString &path) override
    {
        LoadThread *worker = nullptr;
        if (gateParses) {
            parseGates.append(newGate());
            worker = new GatedLoadThread(path, parseGates.last());
        } else {
            // Without the area: pictures come from the render workers below.
            worker = new LoadThread(path);
        }
        parseWorkers.append(worker);
        return track(worker);
    }

    ImageThread *newImageThread(int mode) override
    {
        renderModes.append(mode);
        QImage picture;
        if (!renderSize.isEmpty()) {
            picture = QImage(renderSize, QImage::Format_RGB32);
            picture.fill(renderColor(renderCount));
        }
        ++renderCount;
        QSemaphore *gate = nullptr;
        if (gateRenders) {
            gate = newGate();
            renderGates.append(gate);
        }
        auto *worker = new FakeImageThread(picture, gate);
        renderWorkers.append(worker);
        return track(worker);
    }

private:
    QSemaphore *newGate()
    {
        gates.push_back(std::make_unique<QSemaphore>(0));
        return gates.back().get();
    }
    template <typename T> T *track(T *thread)
    {
        threads.append(QPointer<QThread>(thread));
        return thread;
    }

    std::vector<std::unique_ptr<QSemaphore>> gates;
    QList<QPointer<QThread>> threads;
};

} // namespace canvastest

#endif // CANVASFIXTURE_H
