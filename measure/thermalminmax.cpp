/*
 * Copies the measurement fields by hand, since QObject itself cannot be copied; the copy
 * constructor delegates to the assignment, so a new field must be added there.
 */
#include "thermalminmax.h"

ThermalMinMax::ThermalMinMax(QObject *parent) : QObject(parent) {}

ThermalMinMax::ThermalMinMax(const ThermalMinMax &other) : QObject(nullptr)
{
    *this = other;
}

ThermalMinMax &ThermalMinMax::operator=(const ThermalMinMax &other)
{
    maxPos = other.maxPos;
    minPos = other.minPos;
    maxTemp = other.maxTemp;
    minTemp = other.minTemp;
    deviceUnit = other.deviceUnit;
    return *this;
}

ThermalMinMax::~ThermalMinMax() = default;
