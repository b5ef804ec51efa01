#include "outlinewalk.h"

#include "cubicsegment.h"

#include <QLineF>
#include <algorithm>
#include <cmath>

namespace {

struct Piece
{
    bool curve = false;
    bool endsPath = false;
    CubicSegment segment;
    double length = 0; // as the painter path measures it
    double before = 0; // length of the path up to this piece
    double after = 0;
    // Curves only: arc length at evenly spaced parameters.
    QVector<double> arc;
};

constexpr double Step = 0.1;

void tabulateArc(Piece &piece)
{
    const CubicSegment &b = piece.segment;
    const double hull = QLineF(b.x1, b.y1, b.x2, b.y2).length() +
                        QLineF(b.x2, b.y2, b.x3, b.y3).length() +
                        QLineF(b.x3, b.y3, b.x4, b.y4).length();
    // Chords of a quarter pixel follow any curve of the canvas to far below
    // the sample spacing.
    const int steps = int(std::min(65536.0, std::max(16.0, std::ceil(hull / 0.25))));
    piece.arc.resize(steps + 1);
    piece.arc[0] = 0;
    QPointF last = b.pointAt(0);
    for (int i = 1; i <= steps; ++i) {
        const QPointF p = b.pointAt(double(i) / steps);
        piece.arc[i] = piece.arc[i - 1] + QLineF(last, p).length();
        last = p;
    }
}

// Parameter of the curve at length l along it, l measured as the painter path
// measures the whole curve.
double parameterAt(const Piece &piece, double l)
{
    if (l > piece.length || qFuzzyCompare(l, piece.length))
        return 1.0;
    const QVector<double> &arc = piece.arc;
    const double total = arc.last();
    if (total <= 0)
        return 0.0;
    const double s = l * (total / piece.length);
    const int steps = arc.size() - 1;
    const auto it = std::upper_bound(arc.begin(), arc.end(), s);
    const int i = std::clamp(int(it - arc.begin()) - 1, 0, steps - 1);
    const double span = arc[i + 1] - arc[i];
    const double within = span > 0 ? (s - arc[i]) / span : 0.0;
    return std::clamp((i + within) / steps, 0.0, 1.0);
}

} // namespace

QVector<QPointF> OutlineWalk::samples(const QPainterPath &path)
{
    QVector<QPointF> points;
    if (path.isEmpty())
        return points;

    QVector<Piece> pieces;
    QVector<double> shares; // length up to the end of each piece over the total
    const int elements = path.elementCount();
    double running = 0;
    for (int i = 1; i < elements; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        Piece piece;
        if (e.type == QPainterPath::LineToElement) {
            const QPointF a = path.elementAt(i - 1);
            piece.segment = CubicSegment::fromLine(a, e);
            piece.length = QLineF(a, e).length();
            piece.endsPath = i == elements - 1;
        } else if (e.type == QPainterPath::CurveToElement) {
            const QPointF a = path.elementAt(i - 1);
            const QPointF c2 = path.elementAt(i + 1);
            const QPointF end = path.elementAt(i + 2);
            QPainterPath single(a);
            single.cubicTo(e, c2, end);
            piece.curve = true;
            piece.segment = CubicSegment::fromPoints(a, e, c2, end);
            piece.length = single.length();
            piece.endsPath = i + 2 == elements - 1;
            tabulateArc(piece);
            i += 2;
        } else {
            continue;
        }
        piece.before = running;
        running += piece.length;
        piece.after = running;
        pieces.append(piece);
    }

    const double total = path.length();
    if (pieces.isEmpty() || !(total > 0))
        return points;
    for (const Piece &piece : pieces)
        shares.append(piece.after / total);

    int lengthPiece = 0;
    points.reserve(int(std::min(total / Step + 2, 1e8)));
    for (double d = 0.0; d < total; d += Step) {
        // Share of the length at d, as percentAtLength works it out.
        double t = 0;
        if (d > 0) {
            while (lengthPiece < pieces.size() && pieces[lengthPiece].after < d)
                ++lengthPiece;
            if (lengthPiece < pieces.size()) {
                const Piece &piece = pieces[lengthPiece];
                if (piece.curve)
                    t = (parameterAt(piece, d - piece.before) * piece.length + piece.before) /
                        total;
                else
                    t = d / total;
            }
        }
        // The point at that share, as pointAtPercent finds it.
        int j = int(std::lower_bound(shares.begin(), shares.end(), t) - shares.begin());
        if (j == pieces.size()) {
            if (!pieces.last().endsPath) {
                points.append(path.currentPosition());
                continue;
            }
            j = pieces.size() - 1;
        }
        const Piece &piece = pieces[j];
        const double realT = (total * t - piece.before) / piece.length;
        points.append(piece.segment.pointAt(qBound(0.0, realT, 1.0)));
    }
    return points;
}
