#ifndef THERMALMINMAX_H
#define THERMALMINMAX_H

#include <QObject>
#include <QPoint>

// Hottest and coldest spot of one measurement shape, in matrix cells and
// degrees Celsius. Copied by value; a copy has no parent.
class ThermalMinMax : public QObject
{
    Q_OBJECT
public:
    explicit ThermalMinMax(QObject *parent = nullptr);
    ThermalMinMax(const ThermalMinMax &other);
    ThermalMinMax &operator=(const ThermalMinMax &other);
    ~ThermalMinMax() override;

    QPoint maxPos;
    QPoint minPos;
    float maxTemp = 0.0f;
    float minTemp = 0.0f;
    int deviceUnit = 0; // unit setting of the file the shape was measured on
};

#endif // THERMALMINMAX_H
