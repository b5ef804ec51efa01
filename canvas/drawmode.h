#ifndef DRAWMODE_H
#define DRAWMODE_H

enum class ShapeKind;

// The active drawing tool of the canvas; also the value each tool button sets.
enum class DrawMode { Line = 0, Rect = 1, Oval = 2, Point = 3, Irregular = 4 };

// The kind of shape the tool draws.
ShapeKind shapeKindOf(DrawMode mode);

#endif // DRAWMODE_H
