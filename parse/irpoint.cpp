/*
 * Copies coordinates and temperature only; assignment leaves the target's QObject parent as it
 * was.
 */
#include "irpoint.h"

IrPoint::IrPoint(QObject *parent) : QObject(parent) {}

IrPoint::IrPoint(const IrPoint &other) : QObject(nullptr), x(other.x), y(other.y), temp(other.temp)
{
}

IrPoint &IrPoint::operator=(const IrPoint &other)
{
    x = other.x;
    y = other.y;
    temp = other.temp;
    return *this;
}

IrPoint::~IrPoint() = default;
