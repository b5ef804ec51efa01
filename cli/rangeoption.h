#ifndef RANGEOPTION_H
#define RANGEOPTION_H

#include <QString>

// --range of the commands that render: LO:HI in degrees of the chosen unit,
// auto (each file's own lowest and highest reading) or, for a batch, common
// (the lowest and highest of all its usable files). Without it the picture
// comes from the file's stored grey image.
class RangeOption
{
public:
    enum class Mode { Stored, Fixed, Auto, Common };

    static QString description(bool withCommon);
    // On malformed text, LO not below HI, or common where it is not offered,
    // returns false and error names the option and what it takes.
    static bool parse(const QString &text, bool withCommon, RangeOption &range, QString &error);

    Mode mode() const { return rangeMode; }
    // The ends of a fixed range.
    double low() const { return lowEnd; }
    double high() const { return highEnd; }

private:
    Mode rangeMode = Mode::Stored;
    double lowEnd = 0.0;
    double highEnd = 0.0;
};

#endif // RANGEOPTION_H
