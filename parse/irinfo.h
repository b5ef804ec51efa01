#ifndef IRINFO_H
#define IRINFO_H

#include "irfeat.h"

#include <QObject>
#include <QString>

// The device-information block stored at the end of a radiometric file.
class IrInfo : public QObject
{
    Q_OBJECT
public:
    explicit IrInfo(QObject *parent = nullptr);
    IrInfo(const IrInfo &other);
    IrInfo &operator=(const IrInfo &other);
    ~IrInfo() override;

    int infoLength = 0; // as stored, its own 4 length bytes included
    QString infoText1;
    QString infoText2;
    QString captureTime;
    IrFeat feat;
    quint32 emissivity = 0; // hundredths
    int colorLut = 0;
    int deviceUnit = 0; // 0 Celsius, anything else Fahrenheit
    int fuseRate = 0;   // 100 minus the complement stored in the file
};

#endif // IRINFO_H
