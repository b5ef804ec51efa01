#ifndef SHAPECELLS_H
#define SHAPECELLS_H

#include "viewmapping.h"

#include <QList>
#include <QPainterPath>
#include <QPoint>

// The matrix cells a shape drawn in canvas pixels covers: its outline sampled
// every 0.1 pixel of length, then (unless outlineOnly) the integer pixels
// inside it column by column, each mapped to its cell. Cells repeat as often
// as pixels map to them; an empty list while the mapping has no canvas.
class ShapeCells
{
public:
    static QList<QPoint> of(const QPainterPath &path, bool outlineOnly, const ViewMapping &mapping);
    // The same, leaving out every sample and pixel outside the canvas: a
    // shape given in coordinates may reach past it, where the mapping would
    // still truncate a position just left of or above the canvas onto its
    // first column or row.
    static QList<QPoint> within(const QPainterPath &path, bool outlineOnly,
                                const ViewMapping &mapping);
};

#endif // SHAPECELLS_H
