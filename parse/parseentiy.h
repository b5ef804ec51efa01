#ifndef PARSEENTIY_H
#define PARSEENTIY_H

#include "irinfo.h"

#include <QByteArray>
#include <QImage>
#include <QMetaType>
#include <QObject>
#include <QString>

// Everything read from one radiometric file. Travels by value through queued
// signals; the bulky members are implicitly shared, so copies are cheap.
class ParseEntiy : public QObject
{
    Q_OBJECT
public:
    explicit ParseEntiy(QObject *parent = nullptr);
    ParseEntiy(const ParseEntiy &other);
    ParseEntiy &operator=(const ParseEntiy &other);
    ~ParseEntiy() override;

    // True when the picture, the temperature matrix and the grey image are all
    // present and agree with their announced sizes.
    bool isValid() const;

    QImage thermalImage; // cropped by 13 rows at top and bottom
    QImage cameraImage;  // optional visible-light photo, null when absent
    int tempWidth = 0;
    int tempHeight = 0;
    QByteArray tempData; // int16 little-endian, tenths of a degree Celsius
    int greyWidth = 0;
    int greyHeight = 0;
    QByteArray greyData;
    IrInfo info;
    // Why the reader refused a picture or section it would not hold in
    // memory, in English for the command line; empty when it refused nothing.
    QString failure;
};

Q_DECLARE_METATYPE(ParseEntiy)

#endif // PARSEENTIY_H
