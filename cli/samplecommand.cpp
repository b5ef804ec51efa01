/*
 * Turns the options of one command line into a generated sample file. execute() checks the options
 * one after the other and reports the first that does not hold as a usage error, so the generator
 * runs only on values within its limits. The frame is settled before the photo, whose default size
 * is derived from it. parseSize() reads each side through parseDigits(), which the seed uses as
 * well. Nothing is written until the whole picture exists in memory.
 */
#include "samplecommand.h"

#include "samplegenerator.h"

#include <QSaveFile>
#include <QSize>
#include <QStringList>

namespace {

// Digits only: toUInt() alone would also take "+5" and " 5".
bool parseDigits(const QString &text, quint32 &seed)
{
    // Ten characters are enough for 4294967295, the largest value. Longer text is refused even
    // when it is only padded with zeros, as 00000000001 is.
    if (text.isEmpty() || text.size() > 10)
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    bool ok = false;
    // Ten digits can still be too large: 4294967296 passes the checks above and is refused here
    // through ok. The number is then overwritten with 0, so callers must not use it after false.
    seed = text.toUInt(&ok);
    return ok;
}

// WIDTHxHEIGHT, digits only on either side.
bool parseSize(const QString &text, QSize &size)
{
    const QStringList sides = text.split(QLatin1Char('x'));
    // Exactly one small x is required: 240x320 gives two sides, while 240X320 gives one and 1x2x3
    // gives three. In 240x the second side is empty, which parseDigits() refuses.
    if (sides.size() != 2)
        return false;
    quint32 width = 0;
    quint32 height = 0;
    if (!parseDigits(sides[0], width) || !parseDigits(sides[1], height) || width > 65535 ||
        height > 65535)
        return false;
    // The bound on both sides keeps these conversions from quint32 to int in range. On a refusal
    // size keeps its former value. The limits of frame and photo are narrowed by the caller.
    size = QSize(int(width), int(height));
    return true;
}

} // namespace

QString SampleCommand::description() const
{
    return QStringLiteral(
        "Writes a synthetic radiometric JPEG: a room scene with a hot pipe, a "
        "motor and a cold can, the same bytes for the same seed. The frame (thermal "
        "picture, matrix and grey image) is 240 x 320 and the photo twice "
        "its size unless --frame and --photo say otherwise; other sizes show "
        "the same scene stretched.");
}

void SampleCommand::addOptions(QCommandLineParser &parser) const
{
    parser.addOption(QCommandLineOption(QStringLiteral("o"), QStringLiteral("Output file."),
                                        QStringLiteral("FILE")));
    parser.addOption(QCommandLineOption(QStringLiteral("no-photo"),
                                        QStringLiteral("Leave out the visible photo.")));
    parser.addOption(QCommandLineOption(QStringLiteral("seed"),
                                        QStringLiteral("0 to 4294967295 (default 1)."),
                                        QStringLiteral("N")));
    // The marker %3 stands twice in the text and one arg() fills both, since the largest frame has
    // the same limit for width and height.
    parser.addOption(
        QCommandLineOption(QStringLiteral("frame"),
                           QStringLiteral("Frame size, %1x%2 to %3x%3 (default %4x%5).")
                               .arg(SampleGenerator::MinimumFrameWidth)
                               .arg(SampleGenerator::MinimumFrameHeight)
                               .arg(SampleGenerator::MaximumFrameSide)
                               .arg(SampleGenerator::FrameWidth)
                               .arg(SampleGenerator::FrameHeight),
                           QStringLiteral("WxH")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("photo"),
        QStringLiteral("Photo size, %1 to %2 pixels a side (default twice the frame).")
            .arg(SampleGenerator::MinimumPhotoSide)
            .arg(SampleGenerator::MaximumPhotoSide),
        QStringLiteral("WxH")));
}

int SampleCommand::execute(const QCommandLineParser &parser, QTextStream &, QTextStream &err)
{
    if (!parser.positionalArguments().isEmpty()) {
        return usageError(
            err,
            QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
    }
    const QString path = parser.value(QStringLiteral("o"));
    // Catches a missing option as well as an empty name given to it, since value() is empty in
    // both cases.
    if (path.isEmpty())
        return usageError(err, QStringLiteral("missing -o FILE"));
    quint32 seed = 1;
    // isSet() has to be asked first: an option that was not given has an empty value, which
    // parseDigits() would refuse instead of leaving the default of 1.
    if (parser.isSet(QStringLiteral("seed")) &&
        !parseDigits(parser.value(QStringLiteral("seed")), seed)) {
        return usageError(err,
                          QStringLiteral("--seed takes an integer from 0 to 4294967295, not '%1'")
                              .arg(parser.value(QStringLiteral("seed"))));
    }
    const bool withPhoto = !parser.isSet(QStringLiteral("no-photo"));
    QSize frame(SampleGenerator::FrameWidth, SampleGenerator::FrameHeight);
    const QString frameText = parser.value(QStringLiteral("frame"));
    if (parser.isSet(QStringLiteral("frame")) &&
        (!parseSize(frameText, frame) || frame.width() < SampleGenerator::MinimumFrameWidth ||
         frame.height() < SampleGenerator::MinimumFrameHeight ||
         frame.width() > SampleGenerator::MaximumFrameSide ||
         frame.height() > SampleGenerator::MaximumFrameSide)) {
        // The user's text is filled in last, so that a %1 typed in it is not taken for a marker by
        // a later arg().
        return usageError(err, QStringLiteral("--frame takes WxH from %1x%2 to %3x%3, not '%4'")
                                   .arg(SampleGenerator::MinimumFrameWidth)
                                   .arg(SampleGenerator::MinimumFrameHeight)
                                   .arg(SampleGenerator::MaximumFrameSide)
                                   .arg(frameText));
    }
    // Must follow the reading of --frame: with 100x200 given there, the photo defaults to 200x400.
    // A --photo value then replaces this.
    QSize photo = 2 * frame;
    const QString photoText = parser.value(QStringLiteral("photo"));
    if (parser.isSet(QStringLiteral("photo")) &&
        (!parseSize(photoText, photo) || photo.width() < SampleGenerator::MinimumPhotoSide ||
         photo.height() < SampleGenerator::MinimumPhotoSide ||
         photo.width() > SampleGenerator::MaximumPhotoSide ||
         photo.height() > SampleGenerator::MaximumPhotoSide)) {
        return usageError(err, QStringLiteral("--photo takes WxH, %1 to %2 pixels a side, not '%3'")
                                   .arg(SampleGenerator::MinimumPhotoSide)
                                   .arg(SampleGenerator::MaximumPhotoSide)
                                   .arg(photoText));
    }
    if (!withPhoto && parser.isSet(QStringLiteral("photo")))
        return usageError(err, QStringLiteral("--photo and --no-photo exclude each other"));

    // The same seed with the same sizes and photo choice gives the same bytes. An empty result is
    // the generator's only sign of failure here.
    const QByteArray bytes = SampleGenerator::generate(seed, withPhoto, frame, photo);
    if (bytes.isEmpty()) {
        return fail(err, Unusable,
                    QStringLiteral("cannot encode JPEG (image format plugin missing?)"));
    }
    // Written aside and renamed, so a failed write never leaves half a file.
    QSaveFile file(path);
    // The order counts: commit() puts the file in place and is reached only after every byte was
    // accepted. When an earlier step fails, the QSaveFile is destroyed uncommitted and a file
    // already at that path stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        return fail(err, Unusable,
                    QStringLiteral("cannot write '%1': %2").arg(path, file.errorString()));
    }
    return Ok;
}
