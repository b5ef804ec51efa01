#ifndef CANVASFIXTURE_H
#define CANVASFIXTURE_H

// Helpers for the canvas tests: parse results built in memory, a canvas with
// a known area and picture, synthesized mouse input and captured log lines.

#include "drawlabel.h"
#include "imagethread.h"
#include "parsethread.h"

#include <QApplication>
#include <QMouseEvent>
#include <QMutex>
#include <QPointer>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QSemaphore>
#include <QStringList>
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

// A valid record with the given matrix; a visible photo only when asked for,
// so that no render is started unless a test wants one.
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

// Area, record and a shown picture, as after a render delivered.
inline void loadCanvas(DrawLabel *canvas, const QSize &area, const ParseEntiy &e,
                       const QSize &picture, const QColor &color = Qt::black)
{
    setArea(canvas, area);
    canvas->onParseEntiy(e);
    canvas->showPicture(filledPixmap(picture, color));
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

// Debug lines written while it lives, without their "[ file line ]" prefix.
class LogCapture
{
public:
    LogCapture()
    {
        instance() = this;
        previous = qInstallMessageHandler(&LogCapture::handler);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(previous);
        instance() = nullptr;
    }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList messages() const
    {
        QMutexLocker lock(&mutex);
        return lines;
    }
    void clear()
    {
        QMutexLocker lock(&mutex);
        lines.clear();
    }

private:
    static LogCapture *&instance()
    {
        static LogCapture *current = nullptr;
        return current;
    }
    static void handler(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        static const QRegularExpression prefix(QStringLiteral("^\\[ \\S+ \\d+ \\] "));
        if (LogCapture *self = instance()) {
            QString line = message;
            line.remove(prefix);
            QMutexLocker lock(&self->mutex);
            self->lines.append(line);
        }
    }

    QtMessageHandler previous = nullptr;
    mutable QMutex mutex;
    QStringList lines;
};

// A parse worker that starts reading only when the test lets it.
class GatedParseThread : public ParseThread
{
public:
    GatedParseThread(const QString &path, QObject *parent, QSemaphore *gate)
        : ParseThread(path, parent), gate(gate)
    {
    }

protected:
    void run() override
    {
        gate->acquire();
        ParseThread::run();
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
    ~TestCanvas() override
    {
        for (const auto &gate : gates)
            gate->release(1);
        for (const QPointer<QThread> &thread : threads)
            if (thread)
                thread->wait();
        // Finished render workers delete themselves through queued calls.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    bool gateParses = false;
    bool gateRenders = false;
    QSize renderSize = QSize(256, 192);
    // Render n (counted from 0) delivers a picture of renderColor(n).
    static QColor renderColor(int n) { return QColor::fromHsv((n * 47) % 360, 200, 200); }

    QList<QSemaphore *> parseGates;
    QList<QSemaphore *> renderGates;
    int renderCount = 0;

    using DrawLabel::drawImageExtremes;
    using DrawLabel::drawMarker;
    using DrawLabel::drawTextBox;

protected:
    ParseThread *newParseThread(const QString &path) override
    {
        if (!gateParses)
            return track(DrawLabel::newParseThread(path));
        parseGates.append(newGate());
        return track(new GatedParseThread(path, this, parseGates.last()));
    }

    ImageThread *newImageThread() override
    {
        QImage picture(renderSize, QImage::Format_RGB32);
        picture.fill(renderColor(renderCount++));
        QSemaphore *gate = nullptr;
        if (gateRenders) {
            gate = newGate();
            renderGates.append(gate);
        }
        return track(new FakeImageThread(picture, gate));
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
