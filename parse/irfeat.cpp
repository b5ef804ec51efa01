/*
 * The copy constructor and the assignment each list the three points, so a point added to the
 * class belongs in both.
 */
#include "irfeat.h"

IrFeat::IrFeat(QObject *parent) : QObject(parent) {}

IrFeat::IrFeat(const IrFeat &other)
    : QObject(nullptr), spotPoint(other.spotPoint), maxPoint(other.maxPoint),
      minPoint(other.minPoint)
{
}

IrFeat &IrFeat::operator=(const IrFeat &other)
{
    spotPoint = other.spotPoint;
    maxPoint = other.maxPoint;
    minPoint = other.minPoint;
    return *this;
}

IrFeat::~IrFeat() = default;
