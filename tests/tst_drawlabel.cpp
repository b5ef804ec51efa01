// The canvas's display side: its area, fitting and centring pictures, the
// pixel-to-cell mapping, and taking parse results and rendered pictures from
// workers that finish in any order.

#include "canvasfixture.h"
#include "detachedthreads.h"
#include "drawlabel.h"
#include "paletterender.h"
#include "samplegenerator.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <thread>

using namespace canvastest;

namespace {

int warm(int x, int y)
{
    return 200 + x + 3 * y;
}

QColor shownColor(const DrawLabel &canvas)
{
    const QPixmap pixmap = canvas.pixmap(Qt::ReturnByValue);
    return pixmap.isNull() ? QColor() : pixmap.toImage().pixelColor(0, 0);
}

// Waits until a parse worker has finished and its queued result was handled.
bool delivered(const QPointer<LoadThread> &worker)
{
    const bool finished =
        QTest::qWaitFor([&] { return worker.isNull() || worker->isFinished(); }, 5000);
    QCoreApplication::processEvents();
    return finished;
}

// Waits until a worker has delivered and deleted itself.
bool settle(const QPointer<ImageThread> &worker)
{
    return QTest::qWaitFor([&] { return worker.isNull(); }, 5000);
}

// Pixels of the grab that the overlay painted over the picture, within radius
// of the point and of the given colour.
int overlayPixelsNear(const QImage &grab, const QImage &picture, const QPoint &at, int radius,
                      const QColor &colour)
{
    int count = 0;
    for (int y = at.y() - radius; y <= at.y() + radius; ++y) {
        for (int x = at.x() - radius; x <= at.x() + radius; ++x) {
            if (!grab.rect().contains(x, y))
                continue;
            const QRgb shown = grab.pixel(x, y);
            if (shown != picture.pixel(x, y) && shown == colour.rgb())
                ++count;
        }
    }
    return count;
}

// A canvas whose reads wait for a gate that the test owns, so the canvas can
// go while one of them is still held.
class HeldCanvas : public DrawLabel
{
public:
    HeldCanvas(QWidget *parent, QSemaphore *gate) : DrawLabel(parent), gate(gate) {}
    QPointer<LoadThread> worker;

protected:
    LoadThread *newLoadThread(const QString &path) override
    {
        worker = new GatedLoadThread(path, gate);
        return worker;
    }

private:
    QSemaphore *gate;
};

} // namespace

class TestDrawLabel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void areaIsTakenOnce();
    void fitsAndCentresPicture_data();
    void fitsAndCentresPicture();
    void laterPicturesOfSameFileKeepTheSize();
    void emptyPictureChangesNothing();
    void mapsBetweenCanvasAndMatrix_data();
    void mapsBetweenCanvasAndMatrix();

    void takesValidResult_data();
    void takesValidResult();
    void takesInvalidResult();
    void opensFilesOnWorker();
    void workerPreparesTheFile();
    void fileWithoutPhotoShowsPalettePicture();
    void openingClearsShapesAndPicture();
    void paintsNothingOfTheFileBeingReplaced();

    void newestFileWinsWhicheverArrivesFirst_data();
    void newestFileWinsWhicheverArrivesFirst();
    void ignoresInputWhileReading();
    void pendingRequestsCollapseToTheNewest();
    void repeatedRequestStartsNothing();
    void renderOfEarlierFileIsDropped();
    void nullRenderKeepsPicture();
    void closingDoesNotWaitForARead();

private:
    QTemporaryDir dir;
    QWidget *parent = nullptr;
};

void TestDrawLabel::init()
{
    QVERIFY(dir.isValid());
    parent = new QWidget;
    parent->resize(1280, 735);
}

void TestDrawLabel::cleanup()
{
    TestCanvas::settleAll(parent);
    delete parent;
    parent = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestDrawLabel::areaIsTakenOnce()
{
    auto *canvas = new DrawLabel(parent);
    QCOMPARE(canvas->areaSize(), QSize(0, 0));
    setArea(canvas, QSize(0, 685)); // an empty size does not count
    QCOMPARE(canvas->areaSize(), QSize(0, 685));
    setArea(canvas, QSize(900, 685));
    QCOMPARE(canvas->areaSize(), QSize(900, 685));
    setArea(canvas, QSize(1280, 800));
    QCOMPARE(canvas->areaSize(), QSize(900, 685));

    // Showing a picture resizes the visible canvas; the area stays.
    parent->show();
    canvas->onParseEntiy(makeEntiy(4, 3, warm));
    canvas->showPicture(filledPixmap(QSize(256, 192), Qt::blue));
    QCoreApplication::processEvents();
    QCOMPARE(canvas->size(), QSize(900, 675));
    QCOMPARE(canvas->areaSize(), QSize(900, 685));
}

void TestDrawLabel::fitsAndCentresPicture_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<QPoint>("position");

    QTest::newRow("256 x 192") << QSize(256, 192) << QSize(900, 675) << QPoint(0, 55);
    QTest::newRow("640 x 480") << QSize(640, 480) << QSize(900, 675) << QPoint(0, 55);
    QTest::newRow("160 x 240") << QSize(160, 240) << QSize(456, 685) << QPoint(222, 50);
    QTest::newRow("900 x 685, unscaled") << QSize(900, 685) << QSize(900, 685) << QPoint(0, 50);
}

void TestDrawLabel::fitsAndCentresPicture()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, shown);
    QFETCH(QPoint, position);

    auto *canvas = new DrawLabel(parent);
    canvas->move(-190, 50);
    LogCapture log;
    loadCanvas(canvas, QSize(900, 685), makeEntiy(4, 3, warm), picture, Qt::magenta);
    QCOMPARE(canvas->scaledSize(), shown);
    QCOMPARE(canvas->size(), shown);
    QCOMPARE(canvas->pos(), position);
    QCOMPARE(canvas->pixmap(Qt::ReturnByValue).size(), shown);
    QCOMPARE(shownColor(*canvas), QColor(Qt::magenta));
    QVERIFY(log.messages().contains(
        QStringLiteral("缩放后：w=  %1 ,h =  %2").arg(shown.width()).arg(shown.height())));
}

void TestDrawLabel::laterPicturesOfSameFileKeepTheSize()
{
    auto *canvas = new DrawLabel(parent);
    loadCanvas(canvas, QSize(900, 685), makeEntiy(4, 3, warm), QSize(256, 192));
    canvas->showPicture(filledPixmap(QSize(160, 240), Qt::yellow));
    QCOMPARE(canvas->size(), QSize(900, 675));
    QCOMPARE(canvas->pos(), QPoint(0, 55));
    QCOMPARE(canvas->pixmap(Qt::ReturnByValue).size(), QSize(900, 675));
    QCOMPARE(shownColor(*canvas), QColor(Qt::yellow));

    // The next valid result lets its first picture fix the size anew.
    canvas->onParseEntiy(makeEntiy(5, 5, warm));
    QCOMPARE(canvas->scaledSize(), QSize(0, 0));
    canvas->showPicture(filledPixmap(QSize(160, 240), Qt::yellow));
    QCOMPARE(canvas->size(), QSize(456, 685));
    QCOMPARE(canvas->pos(), QPoint(222, 50));
}

void TestDrawLabel::emptyPictureChangesNothing()
{
    auto *canvas = new DrawLabel(parent);
    loadCanvas(canvas, QSize(900, 685), makeEntiy(4, 3, warm), QSize(640, 480), Qt::cyan);
    const qint64 key = canvas->pixmap(Qt::ReturnByValue).cacheKey();
    canvas->showPicture(QPixmap());
    canvas->showPicture(QPixmap(0, 10));
    QCOMPARE(canvas->pixmap(Qt::ReturnByValue).cacheKey(), key);
    QCOMPARE(canvas->size(), QSize(900, 675));
}

void TestDrawLabel::mapsBetweenCanvasAndMatrix_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("matrix");
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<bool>("toMatrix");
    QTest::addColumn<QPoint>("to");

    const QSize wide(256, 192);
    QTest::newRow("origin to cell") << wide << wide << QPointF(0, 0) << true << QPoint(0, 0);
    QTest::newRow("last pixel to last cell")
        << wide << wide << QPointF(899, 674) << true << QPoint(255, 191);
    QTest::newRow("last cell back to its corner")
        << wide << wide << QPointF(255, 191) << false << QPoint(896, 671);
    QTest::newRow("cell boundary belongs to the next cell")
        << wide << wide << QPointF(3.515625, 3.515625) << true << QPoint(1, 1);
    QTest::newRow("just before the boundary")
        << wide << wide << QPointF(3.5, 3.5) << true << QPoint(0, 0);
    QTest::newRow("portrait matrix under a landscape picture")
        << wide << QSize(240, 320) << QPointF(899, 674) << true << QPoint(239, 319);
    QTest::newRow("portrait matrix, back")
        << wide << QSize(240, 320) << QPointF(120, 160) << false << QPoint(450, 337);
}

void TestDrawLabel::mapsBetweenCanvasAndMatrix()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, matrix);
    QFETCH(QPointF, from);
    QFETCH(bool, toMatrix);
    QFETCH(QPoint, to);

    auto *canvas = new DrawLabel(parent);
    loadCanvas(canvas, QSize(900, 685), makeEntiy(matrix.width(), matrix.height(), warm), picture);
    QCOMPARE(canvas->mapPoint(from, toMatrix), to);
}

void TestDrawLabel::takesValidResult_data()
{
    QTest::addColumn<int>("deviceUnit");
    QTest::addColumn<int>("unit");

    QTest::newRow("Celsius device") << 0 << 0;
    QTest::newRow("Fahrenheit device") << 1 << 1;
    QTest::newRow("any other setting means Fahrenheit") << 7 << 1;
}

void TestDrawLabel::takesValidResult()
{
    QFETCH(int, deviceUnit);
    QFETCH(int, unit);

    auto *canvas = new TestCanvas(parent);
    setArea(canvas, QSize(900, 685));
    canvas->setTempUnit(2);
    QSignalSpy success(canvas, &DrawLabel::parseEntiySuccess);
    QSignalSpy failed(canvas, &DrawLabel::parseEntiyFailed);
    ParseEntiy e = makeEntiy(6, 5, warm, true);
    e.info.deviceUnit = deviceUnit;
    e.info.colorLut = 3;
    e.info.feat.maxPoint.x = 200;
    e.info.feat.maxPoint.y = 300;
    e.info.feat.maxPoint.temp = 365;
    e.info.feat.minPoint.x = 3;
    e.info.feat.minPoint.y = 4;
    e.info.feat.minPoint.temp = -55;

    LogCapture log;
    canvas->onParseEntiy(e);
    QCOMPARE(success.count(), 1);
    QCOMPARE(failed.count(), 0);
    const ParseEntiy delivered = success.at(0).at(0).value<ParseEntiy>();
    QCOMPARE(delivered.tempData, e.tempData);
    QCOMPARE(delivered.info.colorLut, 3);
    QCOMPARE(canvas->getTempUnit(), unit);
    QVERIFY(canvas->imageLoaded());
    QVERIFY(log.messages().contains(QStringLiteral("Max x =  200 y =  300 temp=  365")));
    QVERIFY(log.messages().contains(QStringLiteral("Min x =  3 y =  4 temp=  -55")));

    // It asks for a picture at once, which then fixes the display size.
    QCOMPARE(canvas->renderCount, 1);
    QTRY_COMPARE(canvas->scaledSize(), QSize(900, 675));
    QCOMPARE(shownColor(*canvas), TestCanvas::renderColor(0));
}

void TestDrawLabel::takesInvalidResult()
{
    auto *canvas = new TestCanvas(parent);
    loadCanvas(canvas, QSize(900, 685), makeEntiy(6, 5, warm), QSize(256, 192));
    QSignalSpy success(canvas, &DrawLabel::parseEntiySuccess);
    QSignalSpy failed(canvas, &DrawLabel::parseEntiyFailed);

    ParseEntiy broken = makeEntiy(6, 5, warm);
    broken.tempData.chop(1);
    broken.info.deviceUnit = 1;
    const int renders = canvas->renderCount;
    canvas->onParseEntiy(broken);
    QCOMPARE(success.count(), 0);
    QCOMPARE(failed.count(), 1);
    QVERIFY(!canvas->imageLoaded());
    QCOMPARE(canvas->getTempUnit(), 1);
    QCOMPARE(canvas->renderCount, renders);

    // Input is ignored now.
    canvas->setDrawMode(DrawMode::Point);
    drag(canvas, {QPoint(10, 10), QPoint(10, 10)});
    QVERIFY(canvas->drawnShapes().isEmpty());
}

void TestDrawLabel::opensFilesOnWorker()
{
    auto *canvas = new TestCanvas(parent);
    setArea(canvas, QSize(900, 685));
    QSignalSpy success(canvas, &DrawLabel::parseEntiySuccess);
    QSignalSpy failed(canvas, &DrawLabel::parseEntiyFailed);

    const QString good =
        writeFile(dir.path(), QStringLiteral("good.jpg"), radiometricFile(6, 5, warm, true, 1));
    canvas->openFile(good);
    QTRY_COMPARE(success.count(), 1);
    const ParseEntiy delivered = success.at(0).at(0).value<ParseEntiy>();
    QCOMPARE(delivered.tempWidth, 6);
    QCOMPARE(delivered.tempHeight, 5);
    QCOMPARE(delivered.tempData, matrixBytes(6, 5, warm));
    QCOMPARE(canvas->currentEntiy().tempData, delivered.tempData);
    QCOMPARE(canvas->getTempUnit(), 1);
    QTRY_COMPARE(canvas->scaledSize(), QSize(900, 675));
    // Finished workers do not pile up.
    const QPointer<LoadThread> worker = canvas->parseWorkers.last();
    QTRY_VERIFY(worker.isNull());

    canvas->openFile(dir.path() + QStringLiteral("/missing.jpg"));
    QTRY_COMPARE(failed.count(), 1);
    QCOMPARE(success.count(), 1);
    QVERIFY(!canvas->imageLoaded());
    QVERIFY(canvas->pixmap(Qt::ReturnByValue).isNull());
}

// The mean table and the photo at the blend size come with the result, made on
// the worker; the canvas takes them as they are.
void TestDrawLabel::workerPreparesTheFile()
{
    const QString path =
        writeFile(dir.path(), QStringLiteral("good.jpg"), radiometricFile(6, 5, warm, true));
    LoadThread worker(path);
    QSignalSpy loaded(&worker, &LoadThread::loaded);
    worker.start();
    QTRY_COMPARE(loaded.count(), 1);
    worker.wait();
    const LoadedFile file = loaded.at(0).at(0).value<LoadedFile>();
    QVERIFY(file.entiy.isValid());
    QVERIFY(!file.means.isEmpty());
    for (const QPoint cell : {QPoint(0, 0), QPoint(2, 3), QPoint(5, 4)})
        QCOMPARE(file.means.value(cell.x(), cell.y()),
                 MeanMatrix::directMean(file.entiy.tempData, 6, 5, cell.x(), cell.y()));
    // The 8 x 6 photo holds more bytes than the 4 x 3 palette picture, so it
    // is brought to that size here, once.
    QCOMPARE(file.pictureSize, QSize(4, 3));
    QCOMPARE(file.fusionPhoto.size(), QSize(4, 3));

    // An unusable result gets no table.
    ParseEntiy broken = makeEntiy(6, 5, warm);
    broken.tempData.chop(1);
    QVERIFY(LoadedFile::prepare(broken).means.isEmpty());

    // The canvas measures on the delivered table and builds none of its own.
    LoadedFile other = file;
    other.means = MeanMatrix(matrixBytes(6, 5, [](int, int) { return 999; }), 6, 5);
    auto *canvas = new TestCanvas(parent);
    canvas->renderSize = QSize();
    canvas->onLoaded(other);
    QCOMPARE(canvas->cellValue(QPoint(2, 2)), 99.9f);
}

// Through the real workers: the grey image through the file's palette, fitted
// like any picture, with the camera's marks in their places and measuring on it.
void TestDrawLabel::fileWithoutPhotoShowsPalettePicture()
{
    auto *canvas = new DrawLabel(parent);
    canvas->move(-190, 50);
    setArea(canvas, QSize(900, 685));
    parent->show();
    QSignalSpy success(canvas, &DrawLabel::parseEntiySuccess);
    const QString path =
        writeFile(dir.path(), QStringLiteral("nophoto.jpg"), SampleGenerator::generate(1, false));
    LogCapture log;
    canvas->openFile(path);
    QTRY_VERIFY(!canvas->pixmap(Qt::ReturnByValue).isNull());
    QCOMPARE(success.count(), 1);
    const ParseEntiy e = canvas->currentEntiy();
    QVERIFY(e.cameraImage.isNull());

    const QSize shown = ViewMapping::fit(QSize(e.greyWidth, e.greyHeight), QSize(900, 685));
    QCOMPARE(canvas->scaledSize(), shown);
    QCOMPARE(canvas->pos(), QPoint((900 - shown.width()) / 2, (685 - shown.height()) / 2 + 50));
    const QImage picture =
        canvas->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage palettePicture =
        renderPalette(e.greyData, e.greyWidth, e.greyHeight, e.info.colorLut);
    QCOMPARE(picture, palettePicture.scaled(shown, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    // The worker's scaling gives the pixels the canvas's own scaling gave.
    QCOMPARE(picture, QPixmap::fromImage(palettePicture)
                          .scaled(shown.width(), shown.height(), Qt::IgnoreAspectRatio,
                                  Qt::FastTransformation)
                          .toImage()
                          .convertToFormat(QImage::Format_RGB32));

    const QImage grab = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const ViewMapping view = canvas->mapping();
    const QPoint hottest = view.deviceToCanvas(e.info.feat.maxPoint.x, e.info.feat.maxPoint.y);
    const QPoint coldest = view.deviceToCanvas(e.info.feat.minPoint.x, e.info.feat.minPoint.y);
    QVERIFY(
        QRect(0, 0, 40, 40).intersected(QRect(hottest - QPoint(13, 13), QSize(27, 27))).isEmpty());
    QVERIFY(overlayPixelsNear(grab, picture, hottest, 13, QColor(0xff, 0, 0)) > 20);
    QVERIFY(overlayPixelsNear(grab, picture, coldest, 13, QColor(0, 0xff, 0)) > 20);
    QCOMPARE(overlayPixelsNear(grab, picture, QPoint(12, 12), 12, QColor(0xff, 0, 0)), 0);

    canvas->setDrawMode(DrawMode::Rect);
    drag(canvas, {QPoint(10, 10), QPoint(200, 150)});
    QCOMPARE(canvas->drawnShapes().size(), 1);
    const ThermalMinMax stats = canvas->drawnShapes().first().minMax;
    QVERIFY(stats.maxTemp > stats.minTemp);

    // The fusion rate has nothing to blend: no render; a palette renders anew.
    const auto renders = [&log] {
        return log.messages().filter(QStringLiteral("ImageThread析构")).size();
    };
    QTRY_COMPARE(renders(), 1);
    canvas->startRender(e.info.colorLut, 10);
    canvas->startRender(e.info.colorLut, 90);
    const int other = (e.info.colorLut + 1) % 5;
    canvas->startRender(other, 90);
    QTRY_COMPARE(renders(), 2);
    QTRY_COMPARE(canvas->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_RGB32),
                 renderPalette(e.greyData, e.greyWidth, e.greyHeight, other)
                     .scaled(shown, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    QTest::qWait(50);
    QCOMPARE(renders(), 2);
}

void TestDrawLabel::openingClearsShapesAndPicture()
{
    auto *canvas = new TestCanvas(parent);
    canvas->gateParses = true;
    loadCanvas(canvas, QSize(900, 685), makeEntiy(6, 5, warm), QSize(256, 192));
    canvas->setDrawMode(DrawMode::Line);
    drag(canvas, {QPoint(10, 10), QPoint(200, 10)});
    mouse(canvas, QEvent::MouseButtonPress, QPoint(50, 50), Qt::RightButton);
    mouse(canvas, QEvent::MouseMove, QPoint(150, 50), Qt::RightButton);
    QCOMPARE(canvas->drawnShapes().size(), 1);
    QVERIFY(!canvas->previewShape().isEmpty());

    canvas->openFile(dir.path() + QStringLiteral("/any.jpg"));
    QVERIFY(canvas->drawnShapes().isEmpty());
    QVERIFY(canvas->previewShape().isEmpty());
    QVERIFY(canvas->pixmap(Qt::ReturnByValue).isNull());
}

// While the next file is read, the canvas shows nothing of the one it replaces:
// no picture, no centre, hottest or coldest marks, no temperatures.
void TestDrawLabel::paintsNothingOfTheFileBeingReplaced()
{
    auto *canvas = new TestCanvas(parent);
    canvas->gateParses = true;
    ParseEntiy e = makeEntiy(6, 5, warm);
    e.info.feat.maxPoint = IrPoint();
    e.info.feat.maxPoint.x = 120;
    e.info.feat.maxPoint.y = 160;
    e.info.feat.maxPoint.temp = 365;
    loadCanvas(canvas, QSize(900, 685), e, QSize(256, 192), Qt::black);
    auto *blank = new DrawLabel(parent);
    blank->resize(canvas->size());
    const QImage nothing = blank->grab().toImage();
    QVERIFY(canvas->grab().toImage() != nothing);

    canvas->openFile(
        writeFile(dir.path(), QStringLiteral("next.jpg"), radiometricFile(4, 3, warm, true)));
    QVERIFY(canvas->isLoading());
    QVERIFY(!canvas->imageLoaded());
    QCOMPARE(canvas->grab().toImage(), nothing);
}

void TestDrawLabel::newestFileWinsWhicheverArrivesFirst_data()
{
    QTest::addColumn<bool>("olderFirst");
    QTest::newRow("newer result arrives first") << false;
    QTest::newRow("older result arrives first") << true;
}

void TestDrawLabel::newestFileWinsWhicheverArrivesFirst()
{
    QFETCH(bool, olderFirst);

    auto *canvas = new TestCanvas(parent);
    canvas->gateParses = true;
    setArea(canvas, QSize(900, 685));
    QSignalSpy success(canvas, &DrawLabel::parseEntiySuccess);
    const auto older = [](int, int) { return 111; };
    const auto newer = [](int, int) { return 222; };
    canvas->openFile(
        writeFile(dir.path(), QStringLiteral("older.jpg"), radiometricFile(4, 3, older, true)));
    canvas->openFile(
        writeFile(dir.path(), QStringLiteral("newer.jpg"), radiometricFile(7, 2, newer, true)));
    QCOMPARE(canvas->parseGates.size(), 2);
    QPointer<LoadThread> olderWorker = canvas->parseWorkers.at(0);
    QPointer<LoadThread> newerWorker = canvas->parseWorkers.at(1);

    if (olderFirst) {
        // While the newer file is still being read, the older result must
        // be taken off the queue without waiting for the newer worker. Should
        // the canvas wait anyway, this releases it after a while, and the
        // test fails instead of hanging.
        std::atomic<bool> done{false};
        std::atomic<bool> rescued{false};
        QSemaphore *newerGate = canvas->parseGates.at(1);
        std::thread watchdog([&] {
            for (int i = 0; i < 300 && !done; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (!done) {
                rescued = true;
                newerGate->release();
            }
        });
        canvas->parseGates.at(0)->release();
        const bool handled = delivered(olderWorker);
        done = true;
        watchdog.join();
        QVERIFY(handled);
        QVERIFY2(!rescued, "the interface thread waited for a worker still reading");
        QCOMPARE(success.count(), 0);
        QVERIFY(!canvas->imageLoaded());
        if (!rescued)
            newerGate->release();
        QTRY_COMPARE(success.count(), 1);
    } else {
        canvas->parseGates.at(1)->release();
        QTRY_COMPARE(success.count(), 1);
        canvas->parseGates.at(0)->release();
        QVERIFY(delivered(olderWorker));
    }
    QVERIFY(delivered(newerWorker));
    QCOMPARE(success.count(), 1);
    QCOMPARE(success.at(0).at(0).value<ParseEntiy>().tempWidth, 7);
    QCOMPARE(canvas->currentEntiy().tempWidth, 7);
    QCOMPARE(canvas->currentEntiy().tempData, matrixBytes(7, 2, newer));
    // Only the newer file was rendered and shown.
    QCOMPARE(canvas->renderCount, 1);
    QTRY_COMPARE(shownColor(*canvas), TestCanvas::renderColor(0));
}

void TestDrawLabel::ignoresInputWhileReading()
{
    // Between opening and the result the old record is still loaded, but a
    // shape drawn now would be measured on the old file and kept for the new.
    auto *canvas = new TestCanvas(parent);
    canvas->gateParses = true;
    loadCanvas(canvas, QSize(900, 685), makeEntiy(6, 5, warm), QSize(256, 192));
    canvas->openFile(
        writeFile(dir.path(), QStringLiteral("next.jpg"), radiometricFile(4, 3, warm, false)));
    canvas->setDrawMode(DrawMode::Point);
    drag(canvas, {QPoint(100, 100), QPoint(100, 100)});
    QVERIFY(canvas->drawnShapes().isEmpty());
}

// One render of a file runs at a time; requests made meanwhile collapse into
// the newest, which starts when the running one has delivered.
void TestDrawLabel::pendingRequestsCollapseToTheNewest()
{
    auto *canvas = new TestCanvas(parent);
    canvas->gateRenders = true;
    setArea(canvas, QSize(900, 685));
    canvas->onParseEntiy(makeEntiy(6, 5, warm, true)); // the file's own, starts at once
    canvas->startRender(1, 30);
    canvas->startRender(2, 50);
    canvas->startRender(4, 70);
    QCOMPARE(canvas->renderGates.size(), 1);

    canvas->renderGates.at(0)->release();
    QVERIFY(settle(canvas->renderWorkers.at(0)));
    QCOMPARE(shownColor(*canvas), TestCanvas::renderColor(0));
    QCOMPARE(canvas->renderGates.size(), 2); // only the newest was started
    canvas->renderGates.at(1)->release();
    QVERIFY(settle(canvas->renderWorkers.at(1)));
    QCOMPARE(shownColor(*canvas), TestCanvas::renderColor(1));
    QCOMPARE(canvas->renderCount, 2);
    QCOMPARE(canvas->scaledSize(), QSize(900, 675));
}

void TestDrawLabel::repeatedRequestStartsNothing()
{
    auto *canvas = new TestCanvas(parent);
    setArea(canvas, QSize(900, 685));
    ParseEntiy e = makeEntiy(6, 5, warm, true);
    e.info.colorLut = 2;
    e.info.fuseRate = 40;
    canvas->onParseEntiy(e);
    QTRY_COMPARE(shownColor(*canvas), TestCanvas::renderColor(0));
    canvas->startRender(2, 40); // what is shown already
    QCOMPARE(canvas->renderCount, 1);
    canvas->startRender(2, 41);
    canvas->startRender(2, 41);
    QCOMPARE(canvas->renderCount, 2);
    QCOMPARE(canvas->renderModes, (QList<int>{ImageThread::FuseMode, ImageThread::FuseMode}));
}

void TestDrawLabel::renderOfEarlierFileIsDropped()
{
    auto *canvas = new TestCanvas(parent);
    canvas->gateRenders = true;
    canvas->gateParses = true;
    loadCanvas(canvas, QSize(900, 685), makeEntiy(6, 5, warm, true), QSize(256, 192));
    QCOMPARE(canvas->renderCount, 1); // asked for by the first file, still running

    canvas->openFile(
        writeFile(dir.path(), QStringLiteral("second.jpg"), radiometricFile(4, 3, warm, true)));
    // The first file is gone: a palette change while the next is read renders nothing.
    canvas->startRender(2, 50);
    QCOMPARE(canvas->renderCount, 1);
    canvas->renderGates.at(0)->release();
    QVERIFY(settle(canvas->renderWorkers.at(0)));
    QVERIFY(canvas->pixmap(Qt::ReturnByValue).isNull());

    // The next file renders at once, not after the dropped one.
    canvas->parseGates.at(0)->release();
    QTRY_COMPARE(canvas->renderCount, 2);
    QCOMPARE(canvas->currentEntiy().tempWidth, 4);
    canvas->renderGates.at(1)->release();
    QVERIFY(settle(canvas->renderWorkers.at(1)));
    QCOMPARE(shownColor(*canvas), TestCanvas::renderColor(1));
}

void TestDrawLabel::nullRenderKeepsPicture()
{
    auto *canvas = new TestCanvas(parent);
    setArea(canvas, QSize(900, 685));
    canvas->onParseEntiy(makeEntiy(6, 5, warm, true));
    QTRY_COMPARE(shownColor(*canvas), TestCanvas::renderColor(0));
    canvas->renderSize = QSize();
    canvas->startRender(1, 10);
    QVERIFY(settle(canvas->renderWorkers.last()));
    QCOMPARE(shownColor(*canvas), TestCanvas::renderColor(0));
    QCOMPARE(canvas->size(), QSize(900, 675));
}

// Closing the window while a large file is read must not wait for the read;
// the worker finishes on its own later and touches nothing of the canvas.
void TestDrawLabel::closingDoesNotWaitForARead()
{
    QSemaphore gate;
    auto *canvas = new HeldCanvas(parent, &gate);
    setArea(canvas, QSize(900, 685));
    canvas->openFile(
        writeFile(dir.path(), QStringLiteral("large.jpg"), radiometricFile(6, 5, warm, true)));
    const QPointer<LoadThread> worker = canvas->worker;
    QVERIFY(worker);
    QVERIFY(DetachedThreads::running() >= 1);

    // Should the destruction wait anyway, this lets the read go after a while,
    // and the test fails instead of hanging.
    std::atomic<bool> done{false};
    std::atomic<bool> rescued{false};
    std::thread watchdog([&] {
        for (int i = 0; i < 300 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!done) {
            rescued = true;
            gate.release();
        }
    });
    delete parent;
    parent = nullptr;
    done = true;
    watchdog.join();
    QVERIFY2(!rescued, "destroying the canvas waited for the read");
    QVERIFY(worker);
    QVERIFY(!DetachedThreads::settle());

    gate.release();
    QTRY_VERIFY(worker.isNull());
    QVERIFY(DetachedThreads::settle());
    parent = new QWidget;
}

QTEST_MAIN(TestDrawLabel)
#include "tst_drawlabel.moc"
