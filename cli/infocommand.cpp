/*
 * Parses the files named on the command line and prints what was found as indented JSON. execute()
 * passes every parse result through describe() and collects the objects in argument order. A file
 * that cannot be used still gets its object, so one failure changes the exit code without stopping
 * the rest. JSON goes to the output stream and messages go to the error stream, which keeps the
 * output parseable.
 */
#include "infocommand.h"

#include "parsetools.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// A null image becomes JSON null rather than a size of 0 x 0, so a reader can tell that there is
// none.
QJsonValue imageSize(const QImage &image)
{
    if (image.isNull())
        return QJsonValue(QJsonValue::Null);
    return QJsonObject{{"width", image.width()}, {"height", image.height()}};
}

QJsonObject point(const IrPoint &p)
{
    // The reading goes out as parsed, with no unit conversion; deviceUnit is reported beside it in
    // the info object.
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

QString InfoCommand::description() const
{
    return QStringLiteral("Prints what each radiometric JPEG holds, as JSON: one object for one "
                          "file, an array in argument order for several.");
}

void InfoCommand::addOptions(QCommandLineParser &parser) const
{
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Radiometric JPEG files."),
                                 QStringLiteral("FILE..."));
}

int InfoCommand::execute(const QCommandLineParser &parser, QTextStream &out, QTextStream &err)
{
    const QStringList files = parser.positionalArguments();
    if (files.isEmpty())
        return usageError(err, QStringLiteral("missing FILE"));

    bool allValid = true;
    QJsonArray results;
    for (const QString &file : files) {
        const ParseEntiy entiy = ParseTools::parseFile(file);
        // Parsing comes before this test, so an earlier bad file does not keep later ones from
        // being read. Once false, allValid stays false.
        allValid = allValid && entiy.isValid();
        if (!entiy.failure.isEmpty())
            err << "calidra-cli info: " << file << ": " << entiy.failure << "\n";
        results.append(describe(file, entiy));
    }
    // The check for missing arguments above guarantees at least one result here. One file gives a
    // bare object, two give an array of two.
    const QJsonDocument doc =
        results.size() == 1 ? QJsonDocument(results.first().toObject()) : QJsonDocument(results);
    out << doc.toJson(QJsonDocument::Indented);
    return allValid ? Ok : Unusable;
}
