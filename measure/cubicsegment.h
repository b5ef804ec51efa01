#ifndef CUBICSEGMENT_H
#define CUBICSEGMENT_H

#include <QPointF>
#include <utility>

// A cubic Bezier segment of a painter path. Splitting, bounds and evaluation
// use the same floating-point steps as the painter-path facility itself, so
// that results built on them agree with QPainterPath bit for bit.
struct CubicSegment
{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0, x4 = 0, y4 = 0;

    static CubicSegment fromPoints(const QPointF &p1, const QPointF &p2, const QPointF &p3,
                                   const QPointF &p4)
    {
        return {p1.x(), p1.y(), p2.x(), p2.y(), p3.x(), p3.y(), p4.x(), p4.y()};
    }

    // A straight segment as the path facility represents it when it
    // evaluates a line as a curve.
    static CubicSegment fromLine(const QPointF &a, const QPointF &e)
    {
        const QPointF delta = e - a;
        return fromPoints(a, a + delta / 3, a + 2 * delta / 3, e);
    }

    std::pair<CubicSegment, CubicSegment> split() const
    {
        const auto mid = [](double a, double b) { return (a + b) * .5; };
        const double x12 = mid(x1, x2), y12 = mid(y1, y2);
        const double x23 = mid(x2, x3), y23 = mid(y2, y3);
        const double x34 = mid(x3, x4), y34 = mid(y3, y4);
        const double x1223 = mid(x12, x23), y1223 = mid(y12, y23);
        const double x2334 = mid(x23, x34), y2334 = mid(y23, y34);
        const double xm = mid(x1223, x2334), ym = mid(y1223, y2334);
        return {{x1, y1, x12, y12, x1223, y1223, xm, ym}, {xm, ym, x2334, y2334, x34, y34, x4, y4}};
    }

    // Bounds of the control points as (left, top, width, height).
    void bounds(double &left, double &top, double &width, double &height) const
    {
        double xmin = x1, xmax = x1, ymin = y1, ymax = y1;
        for (const double x : {x2, x3, x4}) {
            if (x < xmin)
                xmin = x;
            else if (x > xmax)
                xmax = x;
        }
        for (const double y : {y2, y3, y4}) {
            if (y < ymin)
                ymin = y;
            else if (y > ymax)
                ymax = y;
        }
        left = xmin;
        top = ymin;
        width = xmax - xmin;
        height = ymax - ymin;
    }

    QPointF pointAt(double t) const
    {
        const double m_t = 1. - t;
        double x, y;
        {
            double a = x1 * m_t + x2 * t;
            double b = x2 * m_t + x3 * t;
            const double c = x3 * m_t + x4 * t;
            a = a * m_t + b * t;
            b = b * m_t + c * t;
            x = a * m_t + b * t;
        }
        {
            double a = y1 * m_t + y2 * t;
            double b = y2 * m_t + y3 * t;
            const double c = y3 * m_t + y4 * t;
            a = a * m_t + b * t;
            b = b * m_t + c * t;
            y = a * m_t + b * t;
        }
        return QPointF(x, y);
    }
};

#endif // CUBICSEGMENT_H
