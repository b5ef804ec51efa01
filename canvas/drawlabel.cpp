/*
 * Shows a thermal picture and lets the user draw shapes on it, whose temperatures are measured and
 * labelled. openFile starts a worker; its result reaches takeLoaded, which shows the worker's
 * first picture or starts a render, and availableFuse puts finished renders on the label. Mouse
 * events build a path in label pixels, finishShape turns it into matrix cells and a stored shape,
 * and paintEvent draws picture, marks and shapes. Generation and ticket numbers keep results of
 * earlier files and older renders off the screen. Marks and measurements need the display size
 * that a file's first picture fixes.
 */
#include "drawlabel.h"

#include "cursorreadout.h"
#include "detachedthreads.h"
#include "formatminmax.h"
#include "formattemperature.h"
#include "imagethread.h"
#include "loadthread.h"
#include "logline.h"
#include "minmaxsearch.h"
#include "qtcompat.h"
#include "rawmatrix.h"
#include "shapecells.h"
#include "textmetrics.h"

#include <QGuiApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QThreadPool>
#include <QToolTip>
#include <QtMath>
#include <algorithm>
#include <memory>

// Resources compiled into a static library register only when asked to.
static void initCanvasResources()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, which is why this function stands outside
    // the unnamed one below.
    Q_INIT_RESOURCE(markers);
}

namespace {

// In label pixels, the unit of the mouse positions, and not in matrix cells.
constexpr double MinimumLength = 25.0;

// Accepts the corners in either order, so a drag may go in any direction: (30, 40) and (10, 90)
// give x 10, y 40, width 20, height 50.
QRectF spannedRect(const QPoint &a, const QPoint &b)
{
    return QRectF(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::abs(b.x() - a.x()),
                  std::abs(b.y() - a.y()));
}

// Changes the colour alone; the width set by paintEvent stays.
void setPenColor(QPainter *painter, const QColor &color)
{
    QPen pen = painter->pen();
    pen.setColor(color);
    painter->setPen(pen);
}

} // namespace

DrawLabel::DrawLabel(QWidget *parent) : QLabel(parent)
{
    // Must come before the pixmaps: until the resources are registered, the ":/res/" paths find
    // nothing and the pixmaps would be null.
    initCanvasResources();
    minCursor = QPixmap(QStringLiteral(":/res/min_cursor.png"));
    maxCursor = QPixmap(QStringLiteral(":/res/max_cursor.png"));
    pointCursor = QPixmap(QStringLiteral(":/res/point_cursor.png"));
    viewMinCursor = QPixmap(QStringLiteral(":/res/ic_view_min_cursor.png"));
    viewMaxCursor = QPixmap(QStringLiteral(":/res/ic_view_max_cursor.png"));
    viewCenterCursor = QPixmap(QStringLiteral(":/res/ic_view_center_cursor.png"));
    // Signals from the worker threads reach this object through queued connections, which can only
    // carry argument types registered with the meta-object system.
    qRegisterMetaType<ParseEntiy>("ParseEntiy");
    qRegisterMetaType<LoadedFile>("LoadedFile");
    qRegisterMetaType<ImageThread *>("ImageThread*");
    // Moves without a button show the reading under the cursor; shapes are
    // still drawn only while a button is held.
    setMouseTracking(true);
}

DrawLabel::~DrawLabel() = default;

LoadThread *DrawLabel::newLoadThread(const QString &path)
{
    // The worker gets the area as it is now, so that it can prepare a first picture of the right
    // size; takeLoaded checks that size again.
    return new LoadThread(path, QSize(areaWidth, areaHeight));
}

ImageThread *DrawLabel::newImageThread(int mode)
{
    return new ImageThread(mode);
}

// ---- display pipeline -------------------------------------------------------

namespace {

// A file's buffers on their way out.
struct HeldFile
{
    ParseEntiy entiy;
    MeanMatrix means;
    QImage photo;
    QImage thermal;
};

} // namespace

void DrawLabel::forgetFile()
{
    // Renders already under way keep the old number in their tickets, so availableFuse will not
    // show their pictures for the next file.
    ++fileGeneration;
    auto held = std::make_shared<HeldFile>();
    held->entiy = entiy;
    held->means = means;
    held->photo = fusionPhoto;
    held->thermal = reusableThermal;
    // With the members emptied here, held keeps the old buffers alive until the pool task lets go
    // of them.
    entiy = ParseEntiy();
    means = MeanMatrix();
    fusionPhoto = QImage();
    reusableThermal = QImage();
    // Freeing a large file's hundreds of megabytes takes tens of
    // milliseconds: the last references are dropped on a pool thread.
    if (!held->entiy.tempData.isEmpty() || !held->photo.isNull() || !held->thermal.isNull()) {
        // The task empties the fields itself instead of relying on the end of held: the local
        // pointer in this method may be the last one to go, and the buffers would then be freed on
        // the interface thread.
        QThreadPool::globalInstance()->start([held] {
            held->entiy = ParseEntiy();
            held->means = MeanMatrix();
            held->photo = QImage();
            held->thermal = QImage();
        });
    }
    pictureSize = QSize();
    hasImage = false;
    scaledWidth = 0;
    scaledHeight = 0;
    // The old render is not stopped, only forgotten. A render for the next file can therefore
    // start at once instead of waiting as a pending one.
    runningRender = nullptr;
    pendingRender.reset();
    newestRequest.reset();
    // No thermal image is kept any more, so the palette is set to -1 along with it; launchRender
    // compares against this value.
    reusableThermalPalette = -1;
}

void DrawLabel::openFile(const QString &path)
{
    hideReadout();
    shapes.clear();
    previewPath.clear();
    polygonPath.clear();
    setPixmap(QPixmap());
    // Nothing of the previous file is painted while this one is read.
    forgetFile();
    update();

    // The worker belongs to nobody: closing the window never waits for a read.
    loadThread = newLoadThread(path);
    connect(loadThread, &LoadThread::loaded, this, &DrawLabel::onLoaded);
    DetachedThreads::start(loadThread);
}

void DrawLabel::onParseEntiy(ParseEntiy e)
{
    takeLoaded(LoadedFile::prepare(e));
}

void DrawLabel::onLoaded(LoadedFile file)
{
    // Called without a LoadThread as sender, the method skips the check and takes the file as it
    // is.
    if (auto *worker = qobject_cast<LoadThread *>(sender())) {
        QObject::disconnect(worker, &LoadThread::loaded, this, nullptr);
        // If a second file is opened while the first is still being read, loadThread already
        // points to the second worker, and the first result is dropped here without touching what
        // is shown.
        if (worker != loadThread)
            return; // superseded by a later openFile
        loadThread = nullptr;
    }
    takeLoaded(file);
}

void DrawLabel::takeLoaded(const LoadedFile &file)
{
    hideReadout();
    // openFile has done this already, but onParseEntiy gets here without it; a second call finds
    // empty buffers and only raises the generation again.
    forgetFile();
    entiy = file.entiy;
    means = file.means;
    fusionPhoto = file.fusionPhoto;
    pictureSize = file.pictureSize;
    // Each file sets the display unit anew from its device unit, replacing an earlier setTempUnit.
    tempUnit = entiy.info.deviceUnit != 0 ? int(TempUnit::Fahrenheit) : int(TempUnit::Celsius);

    const IrFeat &feat = entiy.info.feat;
    CALIDRA_LOG << "Max"
                << "x = " << feat.maxPoint.x << "y = " << feat.maxPoint.y
                << "temp= " << feat.maxPoint.temp;
    CALIDRA_LOG << "Min"
                << "x = " << feat.minPoint.x << "y = " << feat.minPoint.y
                << "temp= " << feat.minPoint.temp;

    if (entiy.isValid()) {
        hasImage = true;
        emit parseEntiySuccess(entiy);
        const QSize area(areaWidth, areaHeight);
        // The worker's picture is used only if it has exactly the size a fit into the present area
        // gives. Otherwise, for example when the area was not known at the start of the read, a
        // normal render follows.
        const bool fits = !area.isEmpty() && !file.firstPicture.isNull() &&
                          file.firstPicture.size() == ViewMapping::fit(pictureSize, area);
        if (fits) {
            // Rendered by the worker that read the file: shown as a render
            // of the file's own palette and rate would be.
            newestRequest =
                RenderRequest{entiy.info.colorLut, fusionPhoto.isNull() ? 0 : entiy.info.fuseRate};
            // A later change of the fusion rate alone can build on this thermal image, since the
            // palette stays the same.
            reusableThermal = file.firstThermal;
            reusableThermalPalette = entiy.info.colorLut;
            // Takes a number from the same counter as the renders, so only renders launched after
            // this point can replace the picture.
            shownRequest = ++renderRequests;
            showFitted(QPixmap::fromImage(file.firstPicture));
        } else {
            startRender(entiy.info.colorLut, entiy.info.fuseRate);
        }
    } else {
        emit parseEntiyFailed();
        hasImage = false;
        update();
    }
}

void DrawLabel::startRender(int palette, int fuseRate)
{
    if (pictureSize.isEmpty())
        return; // nothing usable to render
    // Without a photo the rate blends nothing and changes no pixel.
    const RenderRequest request{palette, fusionPhoto.isNull() ? 0 : fuseRate};
    // Without a photo, palette 3 at rate 40 and then at rate 70 both become {3, 0}, so the second
    // call ends here and no render is spent on an identical picture.
    if (newestRequest && *newestRequest == request)
        return;
    newestRequest = request;
    // One render per file runs at a time, and only the latest waiting request is kept. If A runs
    // while B, C and D are asked for, D alone follows A.
    if (runningRender) {
        pendingRender = request;
        return;
    }
    launchRender(request);
}

void DrawLabel::launchRender(const RenderRequest &request)
{
    const bool withPhoto = !fusionPhoto.isNull();
    ImageThread *thread =
        newImageThread(withPhoto ? ImageThread::FuseMode : ImageThread::ThermalMode);
    thread->setFuseData(fusionPhoto, entiy.greyData, entiy.greyWidth, entiy.greyHeight,
                        request.palette, request.fuseRate);
    // The worker scales to the shown size, so that even a picture of a
    // 4096 x 4096 file reaches the interface thread small.
    QSize display(scaledWidth, scaledHeight);
    // Before the first picture no shown size exists yet, so the fit is worked out in advance. With
    // an unknown area display stays empty, and availableFuse leaves the scaling to showPicture.
    if (display.isEmpty() && areaWidth > 0 && areaHeight > 0)
        display = ViewMapping::fit(pictureSize, QSize(areaWidth, areaHeight));
    thread->setDisplaySize(display);
    // The kept thermal image is already coloured, so it serves only a render with the same
    // palette.
    if (request.palette == reusableThermalPalette)
        thread->setReusableThermal(reusableThermal);
    // Entered before the thread starts. The ticket records the order, file, size and palette the
    // render was launched with, as all of these may have changed by the time it finishes.
    renderTickets.insert(thread, {++renderRequests, fileGeneration, display, request.palette});
    connect(thread, &ImageThread::availableFuse, this, &DrawLabel::availableFuse);
    // Removes the ticket of a thread that goes away without reporting; a later thread at the same
    // address then cannot meet a stale entry.
    connect(thread, &QObject::destroyed, this, [this, thread] { renderTickets.remove(thread); });
    runningRender = thread;
    DetachedThreads::start(thread);
}

void DrawLabel::availableFuse(ImageThread *thread, QImage fuseImage)
{
    const bool hasPicture = fuseImage.sizeInBytes() > 0;
    // A thread without a ticket counts as current, and with display left empty its picture goes
    // through showPicture.
    bool current = true;
    QSize display;
    const auto ticket = renderTickets.constFind(thread);
    if (ticket != renderTickets.constEnd()) {
        // Renders finish in any order: show only the newest request of the
        // file now open, so the last palette and rate asked for win.
        current = ticket->generation == fileGeneration && ticket->request > shownRequest;
        // Raised only when there is a picture, so an empty result does not move the mark that
        // later results are compared with.
        if (current && hasPicture)
            shownRequest = ticket->request;
        display = ticket->displaySize;
        // Does not depend on whether the picture itself is shown: any thermal image of the open
        // file can be reused, together with the palette it was made with.
        if (ticket->generation == fileGeneration && thread->usedThermal().sizeInBytes() > 0) {
            reusableThermal = thread->usedThermal();
            reusableThermalPalette = ticket->palette;
        }
        renderTickets.erase(ticket);
    }
    if (current && hasPicture) {
        // Shown unscaled only if the picture has the size asked for and that is still the shown
        // size, or none is fixed yet. Any other picture is scaled by showPicture to match.
        const bool fitted = !display.isEmpty() && fuseImage.size() == display &&
                            (qint64(scaledWidth) * scaledHeight == 0 ||
                             display == QSize(scaledWidth, scaledHeight));
        if (fitted)
            showFitted(QPixmap::fromImage(fuseImage));
        else
            showPicture(QPixmap::fromImage(fuseImage));
    }
    if (thread) {
        // The signal arrives while the worker may still be in its last steps; wait lets them end
        // before the next render is launched.
        thread->quit();
        thread->wait();
    }
    // A late render of an earlier file must not clear the entry of the render now running for the
    // open file, hence the comparison.
    if (thread == runningRender)
        runningRender = nullptr;
    // Runs after an empty or outdated result too, so a waiting request is not lost with it.
    if (!runningRender && pendingRender) {
        const RenderRequest next = *pendingRender;
        pendingRender.reset();
        launchRender(next);
    }
}

void DrawLabel::showPicture(const QPixmap &picture)
{
    const int pw = picture.width();
    const int ph = picture.height();
    // The product is taken in 64 bits, because width times height of a large picture can exceed an
    // int. It is zero for a null pixmap, which is ignored.
    if (qint64(pw) * ph == 0)
        return;
    // The fit is made once per file. Later pictures are stretched to the same size, so the shapes,
    // which are stored in label pixels, keep their place on the picture.
    if (qint64(scaledWidth) * scaledHeight == 0) {
        const QSize scaled = ViewMapping::fit(picture.size(), QSize(areaWidth, areaHeight));
        scaledWidth = scaled.width();
        scaledHeight = scaled.height();
    }
    showFitted(
        picture.scaled(scaledWidth, scaledHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

// A picture already at the shown size: the first of a file fixes that size.
void DrawLabel::showFitted(const QPixmap &picture)
{
    if (qint64(scaledWidth) * scaledHeight == 0) {
        scaledWidth = picture.width();
        scaledHeight = picture.height();
    }
    // The label shrinks to the picture, so mouse positions are picture positions with no offset to
    // subtract.
    resize(scaledWidth, scaledHeight);
    // Centred in the area below the tool bar: an area 800 wide and a picture 600 wide give a left
    // edge of 100.
    move((areaWidth - scaledWidth) / 2, (areaHeight - scaledHeight) / 2 + ToolBarHeight);
    setPixmap(picture);
    CALIDRA_LOG << "缩放后：w= " << scaledWidth << ",h = " << scaledHeight;
}

QPoint DrawLabel::mapPoint(const QPointF &p, bool toMatrix) const
{
    const ViewMapping m = mapping();
    return toMatrix ? m.toMatrix(p) : m.toCanvas(p);
}

ViewMapping DrawLabel::mapping() const
{
    // Built anew on each call, so it always matches the present display size and file.
    return ViewMapping(QSize(scaledWidth, scaledHeight), QSize(entiy.tempWidth, entiy.tempHeight));
}

void DrawLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    // Keeps the first size with a non-zero product as the area. showFitted later resizes the label
    // to the picture, and without this check each picture would shrink the area for the next one.
    if (areaWidth * areaHeight != 0)
        return;
    areaWidth = event->size().width();
    areaHeight = event->size().height();
}

void DrawLabel::setTempUnit(int unit)
{
    tempUnit = unit;
    update();
}

int DrawLabel::getTempUnit() const
{
    return tempUnit;
}

// ---- statistics -------------------------------------------------------------

float DrawLabel::cellValue(const QPoint &cell) const
{
    return means.value(cell.x(), cell.y());
}

QList<QPoint> DrawLabel::cellsOf(const QPainterPath &path, bool outlineOnly) const
{
    return ShapeCells::of(path, outlineOnly, mapping());
}

ThermalMinMax DrawLabel::computeMinMax(const QList<QPoint> &cells) const
{
    // Searches the same means that cellValue reads, so the labels of points and of the other
    // shapes rest on one set of values.
    return findMinMax(cells, means, entiy.info.deviceUnit);
}

// ---- drawing interaction ----------------------------------------------------

void DrawLabel::setDrawMode(DrawMode mode)
{
    activeDrawMode = mode;
}

DrawMode DrawLabel::drawMode() const
{
    return activeDrawMode;
}

void DrawLabel::undoShape()
{
    // removeLast must not be called on an empty list.
    if (shapes.isEmpty())
        return;
    shapes.removeLast();
    update();
}

void DrawLabel::clearShapes()
{
    shapes.clear();
    update();
}

void DrawLabel::abandonShape()
{
    previewPath.clear();
    polygonPath.clear();
    // The button may still be down: the flag makes further moves and the release add nothing,
    // until that release or the next press clears it.
    shapeAbandoned = true;
    update();
}

bool DrawLabel::acceptsInput() const
{
    // Cells can be mapped only once a picture fixed the display size; and a
    // shape drawn while the next file is read would be measured on the old one.
    return hasImage && scaledWidth > 0 && scaledHeight > 0 && !loadThread;
}

QPoint DrawLabel::clamped(const QPoint &p) const
{
    // A drag can leave the label while the button is held. At width 600, x = 700 becomes 599. The
    // inner max keeps the upper bound from falling below 0 on an empty label, which std::clamp
    // does not allow.
    return QPoint(std::clamp(p.x(), 0, std::max(width() - 1, 0)),
                  std::clamp(p.y(), 0, std::max(height() - 1, 0)));
}

void DrawLabel::mousePressEvent(QMouseEvent *event)
{
    hideReadout();
    if (!acceptsInput()) {
        event->ignore();
        return;
    }
    shapeAbandoned = false;
    startPoint = QtCompat::eventPos(event);
    // The freehand path grows from this point with every move, while the other modes rebuild their
    // preview from startPoint.
    if (activeDrawMode == DrawMode::Irregular) {
        polygonPath.clear();
        polygonPath.moveTo(startPoint);
    }
    update();
}

void DrawLabel::mouseMoveEvent(QMouseEvent *event)
{
    // Moves without a button arrive only because the constructor turned mouse tracking on.
    if (event->buttons() == Qt::NoButton) {
        showReadout(QtCompat::eventPos(event), QtCompat::eventGlobalPos(event));
        return;
    }
    if (!acceptsInput()) {
        event->ignore();
        return;
    }
    if (shapeAbandoned)
        return;
    updatePreview(clamped(QtCompat::eventPos(event)));
    update();
}

void DrawLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (!acceptsInput()) {
        event->ignore();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        endPoint = clamped(QtCompat::eventPos(event));
        if (!shapeAbandoned)
            finishShape();
        shapeAbandoned = false;
        // Cleared whether or not a shape came of it: a stored shape holds its own path, and a
        // rejected one must not stay on the picture.
        previewPath.clear();
        polygonPath.clear();
    }
    update();
}

// ---- reading under the cursor ----------------------------------------------

QString DrawLabel::readoutAt(const QPoint &pos) const
{
    if (!acceptsInput() || !rect().contains(pos))
        return QString();
    const RawMatrix matrix(entiy);
    const QPoint cell = mapPoint(pos, true);
    // A position on the label can still map to a cell outside the matrix; no tip is shown there.
    if (!matrix.contains(cell.x(), cell.y()))
        return QString();
    return cursorReadout(matrix.celsius(cell.x(), cell.y()), cell, tempUnit, readoutLanguage);
}

void DrawLabel::setReadoutLanguage(int language)
{
    readoutLanguage = language;
}

// From a press until the left button finishes the shape: a preview that
// another button left behind still counts.
bool DrawLabel::isDrawing() const
{
    return QGuiApplication::mouseButtons() != Qt::NoButton || !previewPath.isEmpty() ||
           !polygonPath.isEmpty();
}

void DrawLabel::showReadout(const QPoint &pos, const QPoint &globalPos)
{
    const QString text = isDrawing() ? QString() : readoutAt(pos);
    if (text.isEmpty()) {
        hideReadout();
        return;
    }
    // A rectangle of one pixel: the tip moves on as soon as the cursor does.
    QToolTip::showText(globalPos, text, this, QRect(pos, QSize(1, 1)));
    // Remembered so that hideReadout can tell this tip from that of another widget.
    shownReadout = text;
}

// Only the canvas's own tip: another widget's may be showing by now.
void DrawLabel::hideReadout()
{
    if (!shownReadout.isEmpty() && QToolTip::isVisible() && QToolTip::text() == shownReadout)
        QToolTip::hideText();
    shownReadout.clear();
}

bool DrawLabel::event(QEvent *event)
{
    // Resting on the picture brings the tip back, after it expired say.
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        showReadout(help->pos(), help->globalPos());
        // True ends the event here. Without a reading to show, QLabel gets it and treats it in its
        // usual way.
        if (!shownReadout.isEmpty())
            return true;
    }
    return QLabel::event(event);
}

void DrawLabel::updatePreview(const QPoint &p)
{
    // Line, rectangle and oval are rebuilt from startPoint on each move, and the freehand path
    // gets one more segment. A point has no preview.
    switch (activeDrawMode) {
    case DrawMode::Line:
        previewPath.clear();
        previewPath.moveTo(startPoint);
        previewPath.lineTo(p);
        break;
    case DrawMode::Rect:
        previewPath.clear();
        previewPath.addRect(spannedRect(startPoint, p));
        break;
    case DrawMode::Oval:
        previewPath.clear();
        previewPath.addEllipse(spannedRect(startPoint, p));
        break;
    case DrawMode::Irregular:
        polygonPath.lineTo(p);
        break;
    default:
        break;
    }
}

void DrawLabel::addPathShape(const QPainterPath &path, bool outlineOnly)
{
    DrawPath shape(path);
    // The order matters: the extremes and the measurement are both worked out from these cells.
    // The shape kind comes from activeDrawMode, so the mode must still be the one the path was
    // drawn in.
    shape.points = cellsOf(path, outlineOnly);
    shape.minMax = computeMinMax(shape.points);
    shape.measurement = ShapeMeasurement::of(shapeKindOf(activeDrawMode), path, shape.points,
                                             mapping(), RawMatrix(entiy));
    shapes.append(shape);
}

void DrawLabel::finishShape()
{
    switch (activeDrawMode) {
    case DrawMode::Line:
        // Rebuilt from endPoint, since the release can lie at another place than the last move.
        // The early returns below leave the clearing of the paths to mouseReleaseEvent.
        previewPath.clear();
        previewPath.moveTo(startPoint);
        previewPath.lineTo(endPoint);
        if (previewPath.length() < MinimumLength) {
            CALIDRA_LOG << "直线距离太短";
            return;
        }
        addPathShape(previewPath, true);
        break;
    case DrawMode::Rect:
    case DrawMode::Oval: {
        previewPath.clear();
        if (activeDrawMode == DrawMode::Rect)
            previewPath.addRect(spannedRect(startPoint, endPoint));
        else
            previewPath.addEllipse(spannedRect(startPoint, endPoint));
        const double dx = startPoint.x() - endPoint.x();
        const double dy = startPoint.y() - endPoint.y();
        const double distance = std::sqrt(dx * dx + dy * dy);
        CALIDRA_LOG << "点距：" << distance;
        // Measured between the two corners, not along the outline: (0, 0) to (20, 15) is exactly
        // 25 and adds no shape.
        if (distance > MinimumLength)
            addPathShape(previewPath, false);
        else if (activeDrawMode == DrawMode::Rect)
            CALIDRA_LOG << "矩形两点距离太短";
        else
            CALIDRA_LOG << "圆两点距离太短";
        break;
    }
    case DrawMode::Point: {
        const QPoint cell = mapPoint(endPoint, true);
        // Compared by matrix cell and not by pixel, so a second click on a cell that is already
        // marked adds nothing.
        for (const DrawPath &shape : qAsConst(shapes))
            if (shape.type == DrawPath::PointShape && shape.point == cell)
                return;
        DrawPath point(cell);
        point.measurement = ShapeMeasurement::of(ShapeKind::Point, QPainterPath(), {cell},
                                                 mapping(), RawMatrix(entiy));
        shapes.append(point);
        break;
    }
    case DrawMode::Irregular:
        // A path holding only its starting point counts as empty, so a click without a move ends
        // here.
        if (polygonPath.isEmpty())
            return;
        polygonPath.lineTo(endPoint);
        polygonPath.closeSubpath();
        // The closing side counts as well: a stroke from (0, 0) over (10, 0) to (10, 10) measures
        // 10 + 10 + 14.1 = 34.1 and is accepted.
        if (polygonPath.length() < MinimumLength) {
            CALIDRA_LOG << "不规则图像路径距离太短";
            return;
        }
        addPathShape(polygonPath, false);
        break;
    default:
        break;
    }
}

// ---- painting ---------------------------------------------------------------

void DrawLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen{QColor(Qt::green)};
    // This pen draws the outlines of shapes and previews; the marker methods must leave it as they
    // found it.
    pen.setWidth(pen.width() + 2);
    painter.setPen(pen);
    QFont font = painter.font();
    // The larger font also serves the shape labels. drawImageExtremes adds another 5 points for
    // its own: from 9, shapes get 14 and the picture's extremes 19.
    font.setPointSize(font.pointSize() + 5);
    painter.setFont(font);

    const QPixmap picture = pixmap(Qt::ReturnByValue);
    if (!picture.isNull())
        painter.drawPixmap(QRect(0, 0, picture.width(), picture.height()), picture, picture.rect());
    // Marks belong on a shown picture; before it arrives they would pile up
    // in the corner.
    if (!hasImage || !mapping().hasCanvas())
        return;

    if (entiy.isValid())
        drawImageExtremes(&painter);
    for (const DrawPath &shape : qAsConst(shapes)) {
        if (shape.type == DrawPath::PointShape) {
            drawMarker(&painter, shape.point, formatTemperature(cellValue(shape.point), tempUnit),
                       MarkerKind::Point);
        } else {
            painter.drawPath(shape.path);
            drawMarker(&painter, shape.minMax.maxPos, formatMinMax(shape.minMax, false, tempUnit),
                       MarkerKind::Max);
            drawMarker(&painter, shape.minMax.minPos, formatMinMax(shape.minMax, true, tempUnit),
                       MarkerKind::Min);
        }
    }
    // Drawn last, so the shape in progress lies above the finished ones and their labels.
    if (!previewPath.isEmpty())
        painter.drawPath(previewPath);
    if (!polygonPath.isEmpty())
        painter.drawPath(polygonPath);
}

void DrawLabel::drawImageExtremes(QPainter *painter)
{
    if (!entiy.isValid())
        return;
    const QFont savedFont = painter->font();
    const QPen savedPen = painter->pen();
    QFont font = savedFont;
    font.setPointSize(font.pointSize() + 5);
    painter->setFont(font);
    const TextMetrics metrics(painter->font(), painter->device());
    const IrFeat &feat = entiy.info.feat;

    // The centre mark stays in the middle of the label; only the temperature of spotPoint is used,
    // not its position. At a width of 600 the icon spans 275 to 325.
    const int cx = int(width() * 0.5);
    const int cy = int(height() * 0.5);
    painter->drawPixmap(QRect(cx - 25, cy - 25, 50, 50), viewCenterCursor);
    // The stored temperatures are divided by ten, so 365 is shown as 36.5 before any change of
    // unit.
    const QString centre = formatTemperature(float(feat.spotPoint.temp / 10.0), tempUnit);
    const int centreWidth = metrics.horizontalAdvance(centre);
    setPenColor(painter, QColor(QStringLiteral("#ffffff")));
    TextMetrics::drawCentred(
        painter, QRect(int(cx - centreWidth * 0.5), cy + 25, centreWidth, metrics.height()),
        centre);

    const ViewMapping view = mapping();
    const auto drawExtreme = [&](const IrPoint &point, const char *message, const QPixmap &image,
                                 const char *color) {
        // These points go through deviceToCanvas, unlike the matrix cells of shapes, which go
        // through toCanvas.
        const QPoint anchor = view.deviceToCanvas(point.x, point.y);
        const int x = anchor.x();
        const int y = anchor.y();
        CALIDRA_LOG << message << QPoint(x, y);
        painter->drawPixmap(QRect(int(x - 12.5), int(y - 12.5), 25, 25), image);
        const QString text = formatTemperature(float(point.temp / 10.0), tempUnit);
        setPenColor(painter, QColor(QLatin1String(color)));
        TextMetrics::drawCentred(
            painter,
            markerLabelRect(QPointF(x, y),
                            QSize(metrics.horizontalAdvance(text), metrics.height())),
            text);
    };
    drawExtreme(feat.maxPoint, "最高温转换后：", viewMaxCursor, "#ff0000");
    drawExtreme(feat.minPoint, "最低温转换后：", viewMinCursor, "#00ff00");

    // paintEvent goes on to draw the shapes with this painter and relies on its own font and pen.
    painter->setFont(savedFont);
    painter->setPen(savedPen);
}

QRect DrawLabel::markerLabelRect(const QPointF &anchor, const QSize &text) const
{
    const int tw = text.width();
    const int th = text.height();
    int left = int(anchor.x() - tw * 0.5);
    // The label is moved sideways to stay on the picture: at width 640, an anchor at 630 and text
    // 80 wide, left 590 would end at 670 and becomes 560.
    if (left < 0)
        left = 0;
    if (left + tw > width())
        left = width() - tw;
    int top = int(anchor.y() + 12.5);
    // Placed below the icon if there is room, otherwise above it: at height 480, anchor 470 and
    // text 20 high, top 482 would end at 502, so 437 is used.
    if (top + th > height())
        top = int(anchor.y() - 12.5 - th);
    return QRect(left, top, tw, th);
}

void DrawLabel::drawMarker(QPainter *painter, const QPoint &cell, const QString &text,
                           MarkerKind kind)
{
    const QPoint pos = mapPoint(cell, false);
    // Restored at the end, or the next shape's outline would take on the colour of this marker.
    const QColor remembered = painter->pen().color();
    QColor color(Qt::yellow);
    const QPixmap *image = &pointCursor;
    if (kind == MarkerKind::Max) {
        color = Qt::red;
        image = &maxCursor;
    } else if (kind == MarkerKind::Min) {
        color = Qt::green;
        image = &minCursor;
    }
    setPenColor(painter, color);
    painter->drawPixmap(QRect(int(pos.x() - 12.5f), int(pos.y() - 12.5f), 25, 25), *image);

    const TextMetrics metrics(painter->font(), painter->device());
    const QRect rect =
        markerLabelRect(pos, QSize(metrics.horizontalAdvance(text), metrics.height()));
    // The box comes first, so that the text lies on it. drawTextBox puts the pen back, which keeps
    // the marker's colour for the text.
    drawTextBox(painter, rect);
    TextMetrics::drawCentred(painter, rect, text);
    setPenColor(painter, remembered);
}

void DrawLabel::drawTextBox(QPainter *painter, const QRectF &rect)
{
    const QBrush savedBrush = painter->brush();
    const QPen savedPen = painter->pen();
    // A transparent pen leaves the box without an outline.
    painter->setPen(QPen(QColor(Qt::transparent)));
    // The first pair of digits is the alpha value: 0x66 is 102 of 255, a black of 40 percent that
    // lets the picture show through.
    painter->setBrush(QBrush(QColor(QStringLiteral("#66000000"))));
    // With RelativeSize the radii are percentages of half the width and height, so a box 100 wide
    // gets corners of 1.5 pixels across.
    painter->drawRoundedRect(rect, 3, 3, Qt::RelativeSize);
    painter->setBrush(savedBrush);
    painter->setPen(savedPen);
}
