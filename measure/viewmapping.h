#ifndef VIEWMAPPING_H
#define VIEWMAPPING_H

#include <QPoint>
#include <QPointF>
#include <QSize>

// Where things are on the canvas: the canvas is exactly as large as the shown
// picture, and each axis is scaled on its own between canvas pixels, cells of
// the temperature matrix and the device's point grid. The one place these
// conversions are made, for the canvas, its overlay and headless callers.
class ViewMapping
{
public:
    // Camera points (centre, hottest, coldest) are given on this grid,
    // whatever the matrix size.
    static constexpr int DeviceGridWidth = 240;
    static constexpr int DeviceGridHeight = 320;

    ViewMapping() = default;
    ViewMapping(const QSize &canvas, const QSize &matrix) : canvas(canvas), matrix(matrix) {}

    // The picture scaled by one factor to fit the area, each side truncated.
    static QSize fit(const QSize &picture, const QSize &area);

    QSize canvasSize() const { return canvas; }
    QSize matrixSize() const { return matrix; }
    bool hasCanvas() const { return canvas.width() > 0 && canvas.height() > 0; }

    // Canvas pixel to matrix cell; (0, 0) while there is no canvas size.
    QPoint toMatrix(const QPointF &pixel) const;
    // Matrix cell to canvas pixel; (0, 0) while there is no matrix.
    QPoint toCanvas(const QPointF &cell) const;
    // A point of the device grid to canvas pixels.
    QPoint deviceToCanvas(int x, int y) const;

private:
    QSize canvas;
    QSize matrix;
};

#endif // VIEWMAPPING_H
