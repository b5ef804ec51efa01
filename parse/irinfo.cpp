/*
 * Carries the fields across by hand because QObject cannot be copied; the copy constructor reuses
 * the assignment, so a field missing there is lost in both.
 */
#include "irinfo.h"

IrInfo::IrInfo(QObject *parent) : QObject(parent) {}

IrInfo::IrInfo(const IrInfo &other) : QObject(nullptr)
{
    *this = other;
}

IrInfo &IrInfo::operator=(const IrInfo &other)
{
    infoLength = other.infoLength;
    infoText1 = other.infoText1;
    infoText2 = other.infoText2;
    captureTime = other.captureTime;
    feat = other.feat;
    emissivity = other.emissivity;
    colorLut = other.colorLut;
    deviceUnit = other.deviceUnit;
    fuseRate = other.fuseRate;
    return *this;
}

IrInfo::~IrInfo() = default;
