/*
 * Builds a small little-endian matrix, wraps it in MeanMatrix and searches a rectangle's cells
 * with findMinMax; the exit status tells whether a spread was found.
 */
#include "minmaxsearch.h"
#include "shapecells.h"

#include <QByteArray>
#include <cstdio>

// Hottest and coldest cell of a rectangle on a 4 x 4 gradient.
int main()
{
    QByteArray matrix;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // Ten tenths a step: cell (0, 0) holds 0 and cell (3, 3) holds 60, which is 6.0
            // degrees.
            const qint16 tenths = qint16(10 * (x + y));
            matrix.append(char(tenths & 0xFF)).append(char(tenths >> 8));
        }
    const MeanMatrix means(matrix, 4, 4);
    QPainterPath rect;
    rect.addRect(0, 0, 3, 3);
    const ViewMapping oneToOne(QSize(4, 4), QSize(4, 4));
    const ThermalMinMax stats = findMinMax(ShapeCells::of(rect, false, oneToOne), means, 0);
    std::printf("max %.2f at %d,%d; min %.2f at %d,%d\n", double(stats.maxTemp), stats.maxPos.x(),
                stats.maxPos.y(), double(stats.minTemp), stats.minPos.x(), stats.minPos.y());
    return stats.maxTemp > stats.minTemp ? 0 : 1;
}
