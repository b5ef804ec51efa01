#ifndef INSIDESCAN_H
#define INSIDESCAN_H

#include <QPainterPath>
#include <QVector>

// The integer pixels of a path's control-point grid that QPainterPath::contains
// accepts, found row by row from the crossings of the path's edges instead of
// walking the whole path for every pixel. It follows contains' own rules: the
// path's fill rule, edges that include their upper end and exclude their lower
// one, horizontal edges ignored, every subpath closed, curves subdivided the
// same way, and the inclusive test against the control-point rectangle.
//
// The grid is the one a scan of the control-point rectangle r visits: columns
// from r.x truncated while below r.x + r.width, rows likewise.
class InsideScan
{
public:
    struct Span
    {
        int begin; // first inside column
        int end;   // one past the last
    };

    explicit InsideScan(const QPainterPath &path);

    int firstColumn() const { return column0; }
    int columnCount() const { return columns; }
    int firstRow() const { return row0; }
    int rowCount() const { return rowSpans.size(); }

    // Inside runs of the row firstRow() + index, left to right, disjoint.
    const QVector<Span> &spans(int index) const { return rowSpans.at(index); }

    bool contains(int column, int row) const;
    qint64 insideCount() const;

private:
    struct Crossing
    {
        int threshold; // pixels from this column on lie right of the crossing
        int direction;
    };

    void addLine(const QPointF &p1, const QPointF &p2);
    void addCurve(const QPointF &p1, const QPointF &p2, const QPointF &p3, const QPointF &p4);
    int clampedThreshold(double x) const;

    int column0 = 0;
    int columns = 0;
    int row0 = 0;
    QVector<QVector<Crossing>> crossings;
    QVector<QVector<Span>> rowSpans;
};

#endif // INSIDESCAN_H
