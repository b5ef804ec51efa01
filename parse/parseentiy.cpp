/*
 * Carries the parsed fields across copies by hand, as QObject cannot be copied, and checks that
 * the sections match their sizes. The copy constructor delegates to the assignment, so a field
 * left out there is lost in every copy.
 */
#include "parseentiy.h"

ParseEntiy::ParseEntiy(QObject *parent) : QObject(parent) {}

ParseEntiy::ParseEntiy(const ParseEntiy &other) : QObject(nullptr)
{
    *this = other;
}

ParseEntiy &ParseEntiy::operator=(const ParseEntiy &other)
{
    thermalImage = other.thermalImage;
    cameraImage = other.cameraImage;
    tempWidth = other.tempWidth;
    tempHeight = other.tempHeight;
    tempData = other.tempData;
    greyWidth = other.greyWidth;
    greyHeight = other.greyHeight;
    greyData = other.greyData;
    info = other.info;
    failure = other.failure;
    return *this;
}

ParseEntiy::~ParseEntiy() = default;

// A null picture has zero size and fails the first test; cameraImage and failure are not
// consulted.
bool ParseEntiy::isValid() const
{
    // 64-bit products: 2 x 65535 x 65535 does not fit 32 bits, and a wrapped
    // size could be matched by a short array.
    if (qint64(thermalImage.width()) * thermalImage.height() == 0)
        return false;
    const qint64 tempCells = qint64(tempWidth) * tempHeight;
    // The match is exact, so longer data fails too: 240 x 320 cells need 153600 bytes.
    if (tempCells == 0 || qint64(tempData.size()) != 2 * tempCells)
        return false;
    const qint64 greyCells = qint64(greyWidth) * greyHeight;
    if (greyCells == 0 || qint64(greyData.size()) != greyCells)
        return false;
    return true;
}
