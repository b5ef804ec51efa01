#include "infocommand.h"

#include "clitool.h"
#include "parsetools.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

QJsonValue imageSize(const QImage &image)
{
    if (image.isNull())
        return QJsonValue(QJsonValue::Null);
    return QJsonObject{{"width", image.width()}, {"height", image.height()}};
}

QJsonObject point(const IrPoint &p)
{
    return QJsonObject{{"x", int(p.x)}, {"y", int(p.y)}, {"temp", int(p.temp)}};
}

} // namespace

QJsonObject InfoCommand::describe(const QString &file, const ParseEntiy &e)
{
    const IrInfo &i = e.info;
    const QJsonObject info{{"infoLength", i.infoLength},
                           {"infoText1", i.infoText1},
                           {"infoText2", i.infoText2},
                           {"captureTime", i.captureTime},
                           {"spotPoint", point(i.feat.spotPoint)},
                           {"maxPoint", point(i.feat.maxPoint)},
                           {"minPoint", point(i.feat.minPoint)},
                           {"emissivity", qint64(i.emissivity)},
                           {"colorLut", i.colorLut},
                           {"deviceUnit", i.deviceUnit},
                           {"fuseRate", i.fuseRate}};
    return QJsonObject{{"file", file},
                       {"valid", e.isValid()},
                       {"thermalImage", imageSize(e.thermalImage)},
                       {"cameraImage", imageSize(e.cameraImage)},
                       {"tempWidth", e.tempWidth},
                       {"tempHeight", e.tempHeight},
                       {"tempBytes", e.tempData.size()},
                       {"greyWidth", e.greyWidth},
                       {"greyHeight", e.greyHeight},
                       {"greyBytes", e.greyData.size()},
                       {"info", info}};
}

int InfoCommand::run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QStringList files;
    for (const QString &arg : args) {
        if (arg.startsWith(QLatin1Char('-')) && arg != QLatin1String("-")) {
            err << "calidra-cli info: unknown option '" << arg << "'\n";
            return CliTool::UsageError;
        }
        files << arg;
    }
    if (files.isEmpty()) {
        err << "calidra-cli info: missing FILE; usage: calidra-cli info FILE...\n";
        return CliTool::UsageError;
    }

    bool allValid = true;
    QJsonArray results;
    for (const QString &file : files) {
        const ParseEntiy entiy = ParseTools::parseFile(file);
        allValid = allValid && entiy.isValid();
        if (!entiy.failure.isEmpty())
            err << "calidra-cli info: " << file << ": " << entiy.failure << "\n";
        results.append(describe(file, entiy));
    }
    const QJsonDocument doc =
        results.size() == 1 ? QJsonDocument(results.first().toObject()) : QJsonDocument(results);
    out << doc.toJson(QJsonDocument::Indented);
    return allValid ? CliTool::Ok : CliTool::Unusable;
}
