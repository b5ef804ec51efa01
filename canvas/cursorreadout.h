#ifndef CURSORREADOUT_H
#define CURSORREADOUT_H

#include <QPoint>
#include <QString>

// The tool tip over the picture: the reading of the cell under the cursor in
// the unit, and the cell's column and row (counted from 0, as the measurement
// table and calidra-cli count them). language is the window's index: 1
// English, anything else Chinese, as the window's texts.
QString cursorReadout(float celsius, const QPoint &cell, int unit, int language);

#endif // CURSORREADOUT_H
