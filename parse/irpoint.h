#ifndef IRPOINT_H
#define IRPOINT_H

#include <QObject>

// A characteristic point measured by the camera, on its 240 x 320 frame.
class IrPoint : public QObject
{
    Q_OBJECT
public:
    explicit IrPoint(QObject *parent = nullptr);
    IrPoint(const IrPoint &other);
    IrPoint &operator=(const IrPoint &other);
    ~IrPoint() override;

    quint16 x = 0;
    quint16 y = 0;
    qint32 temp = 0; // tenths of a degree Celsius
};

#endif // IRPOINT_H
