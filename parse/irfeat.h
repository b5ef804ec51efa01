#ifndef IRFEAT_H
#define IRFEAT_H

#include "irpoint.h"

#include <QObject>

// The centre, hottest and coldest points the camera recorded for a shot.
class IrFeat : public QObject
{
    Q_OBJECT
public:
    explicit IrFeat(QObject *parent = nullptr);
    IrFeat(const IrFeat &other);
    IrFeat &operator=(const IrFeat &other);
    ~IrFeat() override;

    IrPoint spotPoint;
    IrPoint maxPoint;
    IrPoint minPoint;
};

#endif // IRFEAT_H
