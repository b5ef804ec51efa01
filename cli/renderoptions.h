#ifndef RENDEROPTIONS_H
#define RENDEROPTIONS_H

#include "formattemperature.h"
#include "parseentiy.h"
#include "rangeoption.h"
#include "temperaturerange.h"

#include <QCommandLineParser>
#include <QImage>
#include <QString>

// How render and batch make a file's picture: --palette, --fuse,
// --thermal-only, --range and --unit.
class RenderOptions
{
public:
    static void addOptions(QCommandLineParser &parser, bool withCommon);
    // On a malformed value returns false and error names the option.
    static bool fromParser(const QCommandLineParser &parser, bool withCommon,
                           RenderOptions &options, QString &error);

    TempUnit unit() const { return tempUnit; }
    const RangeOption &range() const { return rangeOption; }
    bool thermalOnly() const { return paletteOnly; }
    // --palette, or the file's own.
    int paletteFor(const ParseEntiy &entiy) const
    {
        return palette >= 0 ? palette : entiy.info.colorLut;
    }
    // The scale of --range common, once a first pass has found it.
    void setCommonRange(const TemperatureRange &range) { common = range; }

    // The file's picture: its stored grey image through the palette, or with
    // --range its matrix on that scale, fused with the photo unless
    // --thermal-only. A null image when that cannot be made, and problem says
    // why; range is the scale used (only with --range).
    QImage render(const ParseEntiy &entiy, TemperatureRange &range, QString &problem) const;

private:
    int palette = -1; // the file's own
    int fuseRate = -1;
    bool paletteOnly = false;
    RangeOption rangeOption;
    TempUnit tempUnit = TempUnit::Celsius;
    TemperatureRange common;
};

#endif // RENDEROPTIONS_H
