#ifndef MEASURESHAPE_H
#define MEASURESHAPE_H

#include "drawpath.h"
#include "meanmatrix.h"
#include "parseentiy.h"
#include "shapeargument.h"

// The shape as the canvas would measure it if it showed the matrix at one
// pixel per cell; nothing of it outside the matrix. A shape wholly outside
// comes back with no cells.
DrawPath measureShape(const ShapeArgument &shape, const ParseEntiy &entiy, const MeanMatrix &means);

#endif // MEASURESHAPE_H
