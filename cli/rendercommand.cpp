#include "rendercommand.h"

#include "clitool.h"
#include "colortables.h"
#include "imagethread.h"
#include "parsetools.h"

#include <QImage>

namespace {

const char Usage[] = "usage: calidra-cli render FILE -o OUT.png [--palette N] [--fuse R] "
                     "[--thermal-only]";

bool takeInt(const QString &text, int low, int high, int &value)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < low || v > high)
        return false;
    value = v;
    return true;
}

} // namespace

int RenderCommand::run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    Q_UNUSED(out);
    QString file;
    QString output;
    bool thermalOnly = false;
    bool paletteGiven = false;
    bool fuseGiven = false;
    int palette = 0;
    int fuseRate = 0;

    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("-o")) {
            if (!hasValue) {
                err << "calidra-cli render: -o needs a file name; " << Usage << "\n";
                return CliTool::UsageError;
            }
            output = args.at(++i);
        } else if (arg == QLatin1String("--palette")) {
            // The viewer's selector offers exactly these; a file may carry others.
            if (!hasValue || !takeInt(args.at(++i), 0, ColorLutCount - 1, palette)) {
                err << "calidra-cli render: --palette needs a number from 0 to "
                    << ColorLutCount - 1 << "\n";
                return CliTool::UsageError;
            }
            paletteGiven = true;
        } else if (arg == QLatin1String("--fuse")) {
            if (!hasValue || !takeInt(args.at(++i), 0, 100, fuseRate)) {
                err << "calidra-cli render: --fuse needs a number from 0 to 100\n";
                return CliTool::UsageError;
            }
            fuseGiven = true;
        } else if (arg == QLatin1String("--thermal-only")) {
            thermalOnly = true;
        } else if (arg.startsWith(QLatin1Char('-')) && arg != QLatin1String("-")) {
            err << "calidra-cli render: unknown option '" << arg << "'; " << Usage << "\n";
            return CliTool::UsageError;
        } else if (file.isEmpty()) {
            file = arg;
        } else {
            err << "calidra-cli render: only one FILE may be given; " << Usage << "\n";
            return CliTool::UsageError;
        }
    }
    if (file.isEmpty()) {
        err << "calidra-cli render: missing FILE; " << Usage << "\n";
        return CliTool::UsageError;
    }
    if (output.isEmpty()) {
        err << "calidra-cli render: missing -o OUT.png; " << Usage << "\n";
        return CliTool::UsageError;
    }

    if (!ParseTools::fileExists(file)) {
        err << "calidra-cli render: " << file << " does not exist or is empty\n";
        return CliTool::Unusable;
    }
    const ParseEntiy entiy = ParseTools::parseFile(file);
    if (!entiy.isValid()) {
        err << "calidra-cli render: " << file << " is not a usable radiometric JPEG\n";
        return CliTool::Unusable;
    }
    if (!thermalOnly && entiy.cameraImage.sizeInBytes() < 1) {
        err << "calidra-cli render: " << file
            << " has no visible photo to fuse with; use --thermal-only\n";
        return CliTool::Unusable;
    }

    // The same worker the viewer uses, called on this thread.
    ImageThread renderer(ImageThread::FuseMode);
    renderer.setFuseData(entiy.cameraImage, entiy.greyData, entiy.greyWidth, entiy.greyHeight,
                         paletteGiven ? palette : entiy.info.colorLut,
                         fuseGiven ? fuseRate : entiy.info.fuseRate);
    const QImage picture = thermalOnly ? renderer.renderThermal() : renderer.renderFused();
    if (picture.isNull()) {
        err << "calidra-cli render: " << file << " gave no picture\n";
        return CliTool::Unusable;
    }
    if (!picture.save(output, "PNG")) {
        err << "calidra-cli render: cannot write " << output << "\n";
        return CliTool::Unusable;
    }
    return CliTool::Ok;
}
