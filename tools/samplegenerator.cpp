#include "samplegenerator.h"

// Placeholder until the generator lands.
QByteArray SampleGenerator::generate(quint32, bool)
{
    return QByteArray();
}
