#ifndef DRAWLABEL_H
#define DRAWLABEL_H

#include "drawmode.h"
#include "drawpath.h"
#include "loadedfile.h"
#include "meanmatrix.h"
#include "parseentiy.h"
#include "thermalminmax.h"
#include "viewmapping.h"

#include <QHash>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QPainterPath>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <optional>

class ImageThread;
class LoadThread;
class QPainter;

// The canvas: opens a file on a load worker, asks render workers for the
// fused picture, shows it fitted into its area, and lets the user measure on
// it with shapes whose hottest and coldest spots it paints.
class DrawLabel : public QLabel
{
    Q_OBJECT
public:
    enum class MarkerKind { Max = 0, Min = 1, Point = 2 };

    // The tool bar above the canvas; the canvas is placed below it.
    static constexpr int ToolBarHeight = 50;

    explicit DrawLabel(QWidget *parent = nullptr);
    ~DrawLabel() override;

    void openFile(const QString &path);
    void startRender(int palette, int fuseRate);
    void showPicture(const QPixmap &picture);
    // Canvas pixel to matrix cell (toMatrix) or back; (0, 0) while there is
    // no display size or no matrix to scale by.
    QPoint mapPoint(const QPointF &p, bool toMatrix) const;
    // The canvas shown against the matrix of the current file.
    ViewMapping mapping() const;

    void setTempUnit(int unit);
    int getTempUnit() const;
    void setDrawMode(DrawMode mode);
    DrawMode drawMode() const;
    void undoShape();
    void clearShapes();
    // Drops the shape being drawn; the rest of that drag draws nothing.
    void abandonShape();

    // The tool tip that follows the cursor over the picture: the reading of
    // the cell under canvas pixel pos with its column and row; empty where
    // there is nothing to read (no picture shown, a file being read, outside
    // the matrix).
    QString readoutAt(const QPoint &pos) const;
    // The window's language index for the words of that tip.
    void setReadoutLanguage(int language);

    // Mean of the cell's 3 x 3 neighbourhood in degrees Celsius.
    float cellValue(const QPoint &cell) const;
    QList<QPoint> cellsOf(const QPainterPath &path, bool outlineOnly) const;
    ThermalMinMax computeMinMax(const QList<QPoint> &cells) const;

    // Where a marker's label goes for a marker at anchor (canvas pixels):
    // centred below it, kept inside the canvas sideways, moved above it when
    // it would run off the bottom.
    QRect markerLabelRect(const QPointF &anchor, const QSize &text) const;

    const ParseEntiy &currentEntiy() const { return entiy; }
    const QList<DrawPath> &drawnShapes() const { return shapes; }
    QPainterPath previewShape() const { return previewPath; }
    QPainterPath polygonShape() const { return polygonPath; }
    QPoint pressPoint() const { return startPoint; }
    QPoint releasePoint() const { return endPoint; }
    bool imageLoaded() const { return hasImage; }
    // A file is being read.
    bool isLoading() const { return !loadThread.isNull(); }
    QSize areaSize() const { return QSize(areaWidth, areaHeight); }
    QSize scaledSize() const { return QSize(scaledWidth, scaledHeight); }

signals:
    void parseEntiySuccess(ParseEntiy e);
    void parseEntiyFailed();

public slots:
    // A parse result handed over directly; prepared here, on the caller's thread.
    void onParseEntiy(ParseEntiy e);
    // A file prepared by the load worker.
    void onLoaded(LoadedFile file);
    void availableFuse(ImageThread *thread, QImage fuseImage);

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    // Where workers come from; tests substitute workers they can hold back.
    virtual LoadThread *newLoadThread(const QString &path);
    virtual ImageThread *newImageThread(int mode);

    void drawImageExtremes(QPainter *painter);
    void drawMarker(QPainter *painter, const QPoint &cell, const QString &text, MarkerKind kind);
    void drawTextBox(QPainter *painter, const QRectF &rect);

private:
    struct RenderRequest
    {
        int palette;
        int fuseRate;
        bool operator==(const RenderRequest &o) const
        {
            return palette == o.palette && fuseRate == o.fuseRate;
        }
    };
    struct RenderTicket
    {
        quint64 request;    // order in which renders were asked for
        quint64 generation; // the file that was rendered
        QSize displaySize;  // the size the worker scales its picture to
        int palette;
    };

    void takeLoaded(const LoadedFile &file);
    void forgetFile();
    void launchRender(const RenderRequest &request);
    void showFitted(const QPixmap &picture);
    bool acceptsInput() const;
    QPoint clamped(const QPoint &p) const;
    void finishShape();
    void addPathShape(const QPainterPath &path, bool outlineOnly);
    void updatePreview(const QPoint &p);
    bool isDrawing() const;
    void showReadout(const QPoint &pos, const QPoint &globalPos);
    void hideReadout();

    int areaWidth = 0;
    int areaHeight = 0;
    QPointer<LoadThread> loadThread;
    QPoint startPoint;
    QPoint endPoint;
    QList<DrawPath> shapes;
    QPainterPath previewPath;
    QPainterPath polygonPath;
    DrawMode activeDrawMode = DrawMode::Point;
    bool hasImage = false;
    QPixmap minCursor;
    QPixmap maxCursor;
    QPixmap pointCursor;
    QPixmap viewMinCursor;
    QPixmap viewMaxCursor;
    QPixmap viewCenterCursor;
    int scaledWidth = 0;
    int scaledHeight = 0;
    ParseEntiy entiy;
    int tempUnit = 0;

    MeanMatrix means;
    QImage fusionPhoto;
    QSize pictureSize;
    bool shapeAbandoned = false;
    int readoutLanguage = 0;
    QString shownReadout;

    // Each opened or taken file starts a generation; pictures of older ones
    // are dropped, since workers cannot be cancelled.
    quint64 fileGeneration = 0;
    quint64 renderRequests = 0;
    quint64 shownRequest = 0;
    QHash<const ImageThread *, RenderTicket> renderTickets;
    // One render of the current file at a time; requests made meanwhile
    // collapse into the newest, which starts when the running one delivers.
    QPointer<ImageThread> runningRender;
    std::optional<RenderRequest> pendingRender;
    std::optional<RenderRequest> newestRequest;
    // The palette picture at the fusion size, kept for the next fusion rate.
    QImage reusableThermal;
    int reusableThermalPalette = -1;
};

#endif // DRAWLABEL_H
