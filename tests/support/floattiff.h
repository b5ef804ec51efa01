#ifndef FLOATTIFF_H
#define FLOATTIFF_H

#include <QSize>
#include <QString>
#include <QVector>

// A TIFF as libtiff reads it back: the tags an exported matrix sets and,
// when it holds single 32-bit samples, its cells row by row.
struct FloatTiff
{
    bool opened = false;
    QSize size;
    int bitsPerSample = 0;
    int samplesPerPixel = 0;
    int sampleFormat = 0;
    QString description;
    QVector<float> cells;

    static FloatTiff read(const QString &path);
};

#endif // FLOATTIFF_H
