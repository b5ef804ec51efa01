#ifndef SAMPLEGENERATOR_H
#define SAMPLEGENERATOR_H

#include <QByteArray>
#include <QtGlobal>

// Writes synthetic radiometric JPEGs that look like a real shot: a scene with
// a few hot and cold objects, its palette picture, an optional visible photo,
// the temperature matrix, the grey image and a complete device block.
// The same seed gives the same bytes.
class SampleGenerator
{
public:
    static QByteArray generate(quint32 seed = 1, bool withPhoto = true);
};

#endif // SAMPLEGENERATOR_H
