/*
 * Builds a synthetic radiometric file from a seed, in the section order that ParseTools reads
 * back. One randomly placed scene feeds both the temperature field and the visible photo, so the
 * two show the same objects in the same places. The cells are computed first; the grey levels
 * follow from them, the thermal picture from the grey levels, and the reported points from the
 * cells again, which keeps the sections consistent with each other. Sizes out of range and failed
 * encodings give an empty array, never a partial file.
 */
#include "samplegenerator.h"

#include "colortables.h"

#include <QBuffer>
#include <QDataStream>
#include <QDateTime>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

// The scene is laid out on the camera's usual frame; other frame sizes show
// the same scene stretched.
constexpr int W = SampleGenerator::FrameWidth;
constexpr int H = SampleGenerator::FrameHeight;
// Counts the length field itself: 4 + 3 texts of 20 + 3 points of 8 + 4 numbers of 4 = 104. It
// must follow any change to what generate writes after it.
constexpr int InfoLength = 104;
constexpr int TextFieldSize = 20;
constexpr int OverlayRows = 13; // the camera's status bars, which the reader crops away

// splitmix64: tiny and gives the same numbers on every platform, unlike the
// std:: distributions.
class Random
{
public:
    // The stream number sits in the low byte, so seed 5 with stream 2 starts at 5 * 256 + 2 =
    // 1282. Stream numbers must stay below 256 to keep clear of the seed's bits.
    Random(quint32 seed, quint32 stream) : state((quint64(seed) << 8) | stream) {}

    quint64 next()
    {
        quint64 z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2 to the 53rd, so
    // the result cannot round up to 1.
    double unit() { return double(next() >> 11) / 9007199254740992.0; } // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }

private:
    quint64 state;
};

// Independent streams, so that e.g. leaving out the photo leaves the matrix alone.
enum Stream : quint32 { SceneStream = 1, NoiseStream, PhotoStream, DeviceStream };

// Geometry in matrix cells; the photo draws the same shapes at twice the scale.
struct Scene
{
    // Y grows downwards, so the floor covers the rows below this value.
    double floorY;
    double pipeY, pipeR, pipeHot, pipeCool; // cools from left to right
    QRectF motor;
    QPointF bearing;
    double bearingR, motorTemp, bearingTemp;
    QRectF can;
    double canTemp;
};

// The order of the draws is part of the result: one added in the middle changes every value after
// it for the same seed. Each statement draws once, so no result hangs on the order in which
// arguments are evaluated.
Scene makeScene(Random &rng)
{
    Scene s;
    s.floorY = rng.range(248, 262);
    s.pipeY = rng.range(46, 72);
    s.pipeR = rng.range(7, 10);
    s.pipeHot = rng.range(58, 68);
    s.pipeCool = s.pipeHot - rng.range(4, 9);
    const double mw = rng.range(86, 104);
    const double mh = rng.range(58, 70);
    // With floorY 250 and mh 60 the body spans 184 to 244, and its feet reach 252, two cells into
    // the floor.
    s.motor = QRectF(rng.range(12, 34), s.floorY + 2 - 8 - mh, mw, mh); // on feet 8 cells high
    s.bearingR = mh * 0.3;
    // Leaves 6 cells between the bearing's circle and the motor's right edge.
    s.bearing = QPointF(s.motor.right() - s.bearingR - 6, s.motor.center().y());
    s.motorTemp = rng.range(38, 46);
    s.bearingTemp = rng.range(70, 80);
    const double cw = rng.range(30, 38);
    const double ch = rng.range(56, 66);
    // The drawn range places the can's centre, not its left side. Its bottom lies 6 cells below
    // the floor line, four lower than the motor's feet, so it stands nearer to the viewer.
    s.can = QRectF(rng.range(160, 200) - cw / 2, s.floorY + 6 - ch, cw, ch);
    s.canTemp = rng.range(3, 7);
    return s;
}

double smoothstep(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// 1 inside, 0 outside, soft over `edge` cells; d is a signed distance, negative inside.
double coverage(double d, double edge)
{
    // The soft band is centred on the outline: d = 0 gives 0.5, and half an edge to either side
    // reaches 1 or 0. The edge must be above zero.
    return smoothstep(0.5 - d / edge);
}

// Measures to a box shrunk by the corner radius, then subtracts the radius, which rounds the
// corners. For a 20 by 20 box with radius 4, a point 13 right of the centre gives qx = 7 and qy =
// -6, so 7 + 0 - 4 = 3 outside. The centre gives -6 - 4 = -10.
double boxDistance(double x, double y, const QRectF &r, double radius)
{
    const double qx = std::abs(x - r.center().x()) - (r.width() / 2 - radius);
    const double qy = std::abs(y - r.center().y()) - (r.height() / 2 - radius);
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) -
           radius;
}

// Works in layers: the background and its warm and cold zones are summed first, then each object
// is blended over what is there by its coverage. Later objects hide earlier ones, so the can must
// stay last to stand in front. It draws no random numbers, and the same point always gives the
// same value.
double temperature(const Scene &s, double x, double y)
{
    // Warm air collects under the ceiling; the floor stays cooler.
    const double wall = 23.8 - 2.0 * y / s.floorY;
    const double floor = 20.6 - 0.8 * (y - s.floorY) / (H - s.floorY);
    // The signed distance is negative below the floor line, so the weight goes from wall to floor
    // over three cells.
    double t = wall + (floor - wall) * coverage(s.floorY - y, 3);

    // Heat rising off the motor and around the pipe warms the wall a little.
    const double mx = (x - s.motor.center().x()) / (s.motor.width() * 0.6);
    // Zero from the motor's top downwards, so the glow fades only with height above it; the last
    // factor ends it just below the motor.
    const double above = std::max(0.0, s.motor.top() - y);
    t += 3.5 * std::exp(-mx * mx - above / 70) * coverage(y - s.motor.bottom(), 10);
    const double pipeGap = std::max(0.0, std::abs(y - s.pipeY) - s.pipeR);
    t += 2.5 * std::exp(-pipeGap / 9);
    // The can chills the floor under it.
    const double cx = (x - s.can.center().x()) / (s.can.width() * 0.9);
    // The square makes the chill fade both above and below the can's base; the part behind the can
    // is painted over later.
    const double cy = (y - s.can.bottom()) / 6;
    t -= 3.0 * std::exp(-cx * cx - cy * cy);

    // The pipe's rim looks cooler, as a curved surface emits less towards the lens.
    const double across = (y - s.pipeY) / s.pipeR;
    // Across is -1 and 1 at the rim, which makes it 5 cooler than the axis. The square grows
    // quickly outside the pipe, but the coverage is zero there from 1.25 cells on.
    const double pipe = s.pipeHot + (s.pipeCool - s.pipeHot) * x / W - 5 * across * across;
    t += (pipe - t) * coverage(std::abs(y - s.pipeY) - s.pipeR, 2.5);

    const double db = std::hypot(x - s.bearing.x(), y - s.bearing.y()) / s.bearingR;
    // The bearing's excess over the motor falls to about 37 percent at one radius: with 40 and 75
    // that is roughly 53.
    const double motor = s.motorTemp + (s.bearingTemp - s.motorTemp) * std::exp(-db * db);
    t += (motor - t) * coverage(boxDistance(x, y, s.motor, 6), 3);
    // The distance to the nearer foot's axis describes both feet at once. The larger of the two
    // distances below then bounds a box 10 cells wide and 8 high under the motor.
    const double leg =
        std::min(std::abs(x - s.motor.left() - 12), std::abs(x - s.motor.right() + 12));
    t += (s.motorTemp - 6 - t) *
         coverage(std::max(leg - 5, std::abs(y - s.motor.bottom() - 4) - 4), 2);

    const double can = s.canTemp + 1.5 * (y - s.can.top()) / s.can.height();
    t += (can - t) * coverage(boxDistance(x, y, s.can, 4), 2.5);
    return t;
}

// Draws two noise values per cell in reading order, so the frame size decides which draws land on
// which place in the scene.
QVector<qint16> temperatures(const Scene &scene, Random &noise, const QSize &frame)
{
    const int w = frame.width();
    const int h = frame.height();
    // Maps a cell's centre to scene coordinates: in a frame twice as wide, sx is 0.5 and column
    // 100 samples at 50.25.
    const double sx = double(W) / w;
    const double sy = double(H) / h;
    QVector<qint16> cells(w * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The sum of two draws favours small deviations and stays within 0.15 either way.
            const double jitter = (noise.unit() + noise.unit() - 1) * 0.15;
            const double t = temperature(scene, (x + 0.5) * sx, (y + 0.5) * sy) + jitter;
            // Cells are stored in tenths, so 23.84 becomes 238.
            cells[y * w + x] = qint16(std::lround(t * 10));
        }
    }
    return cells;
}

QByteArray greyImage(const QVector<qint16> &cells, int tmin, int tmax)
{
    // A span of at least 1 avoids a division by zero when the cells are all equal; they then
    // become grey 0. Cells must lie within tmin and tmax. With 200 and 300, a cell of 250 gives
    // (25500 + 100) / 200 = 128, and 300 gives 255.
    const int span = std::max(1, tmax - tmin);
    QByteArray grey(cells.size(), '\0');
    for (int i = 0; i < cells.size(); ++i)
        grey[i] = char((2 * (cells[i] - tmin) * 255 + span) / (2 * span)); // rounded
    return grey;
}

// The JPEG header records the resolution, which otherwise follows the
// environment's default; fix it so the bytes depend on the seed alone.
QImage blankImage(int width, int height)
{
    // A new QImage holds undefined pixels, hence the fill. The 32-bit format lets callers treat a
    // scan line as an array of QRgb.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    image.setDotsPerMeterX(3780); // 96 dpi
    image.setDotsPerMeterY(3780);
    return image;
}

// Does not check its indexes: the palette comes from the seed modulo ColorLutCount, and the grey
// level must be 0 to 255.
QRgb lutColour(int palette, int grey)
{
    const ColorLutEntry &c = colorLutTable[std::size_t(palette)][std::size_t(grey)];
    return qRgb(c[0], c[1], c[2]);
}

QImage thermalPicture(const QByteArray &grey, int palette, const QSize &frame)
{
    const int w = frame.width();
    const int h = frame.height();
    QImage image = blankImage(w, h);
    for (int y = 0; y < h; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = lutColour(palette, uchar(grey[y * w + x]));
    }
    // Status bars with the palette scale, and the centre-spot cross.
    const QRgb bar = qRgb(18, 18, 20);
    // The bars replace picture rows rather than adding any, so the picture keeps the frame's size
    // and the parser's crop leaves 26 rows fewer.
    for (int y = 0; y < OverlayRows; ++y) {
        for (int x = 0; x < w; ++x) {
            image.setPixel(x, y, bar);
            image.setPixel(x, h - 1 - y, bar);
        }
    }
    // At width 240 the scale runs from 40 to 199. Dividing by its length less one makes the last
    // column reach level 255 exactly.
    const int scaleLeft = w / 6;
    const int scaleRight = w - scaleLeft;
    for (int y = h - 9; y < h - 4; ++y)
        for (int x = scaleLeft; x < scaleRight; ++x)
            image.setPixel(
                x, y, lutColour(palette, (x - scaleLeft) * 255 / (scaleRight - scaleLeft - 1)));
    // Starting at 3 leaves the centre open; the cross is centred on the cell that generate reports
    // as the spot.
    for (int d = 3; d <= 7; ++d) {
        for (const int sign : {-1, 1}) {
            image.setPixel(w / 2 + sign * d, h / 2, qRgb(255, 255, 255));
            image.setPixel(w / 2, h / 2 + sign * d, qRgb(255, 255, 255));
        }
    }
    return image;
}

QLinearGradient verticalGradient(double top, double bottom,
                                 std::initializer_list<QGradientStop> stops)
{
    QLinearGradient g(0, top, 0, bottom);
    g.setStops(QVector<QGradientStop>(stops));
    return g;
}

QImage visiblePhoto(const Scene &s, Random &rng, const QSize &size)
{
    // Antialiased edges blend into what is already there, so start from black.
    QImage image = blankImage(size.width(), size.height());
    {
        // The painter has a block of its own so that it has finished before the noise pass writes
        // to the pixels directly.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // From here on coordinates are matrix cells, so a shape lands where temperature() puts it,
        // whatever the photo's size. Painting order decides what covers what.
        p.scale(double(image.width()) / W, double(image.height()) / H);
        p.setPen(Qt::NoPen);

        p.fillRect(QRectF(0, 0, W, s.floorY),
                   verticalGradient(0, s.floorY,
                                    {{0, QColor(224, 218, 204)}, {1, QColor(196, 188, 172)}}));
        QRadialGradient daylight(QPointF(20, 10), 220);
        daylight.setColorAt(0, QColor(255, 250, 235, 90));
        daylight.setColorAt(1, QColor(255, 250, 235, 0));
        p.fillRect(QRectF(0, 0, W, s.floorY), daylight);
        p.fillRect(
            QRectF(0, s.floorY, W, H - s.floorY),
            verticalGradient(s.floorY, H, {{0, QColor(152, 124, 96)}, {1, QColor(112, 88, 64)}}));
        p.setPen(QPen(QColor(92, 72, 52, 120), 0.6));
        // The gap grows before it is added, giving lines at 6, 14.1 and about 25 cells below the
        // floor line, which suggests depth.
        for (double y = s.floorY + 6, gap = 6; y < H; gap *= 1.35, y += gap)
            p.drawLine(QPointF(0, y), QPointF(W, y));
        p.setPen(Qt::NoPen);
        p.fillRect(QRectF(0, s.floorY - 6, W, 6), QColor(236, 233, 226));

        // Copper pipe with its wall clamps and a soft shadow below.
        p.fillRect(QRectF(0, s.pipeY + s.pipeR, W, 4), QColor(0, 0, 0, 35));
        p.fillRect(QRectF(0, s.pipeY - s.pipeR, W, 2 * s.pipeR),
                   verticalGradient(s.pipeY - s.pipeR, s.pipeY + s.pipeR,
                                    {{0, QColor(110, 58, 34)},
                                     {0.3, QColor(222, 158, 110)},
                                     {0.6, QColor(168, 94, 56)},
                                     {1, QColor(92, 48, 28)}}));
        for (const double x : {38.0, 122.0, 206.0})
            p.fillRect(QRectF(x - 3, s.pipeY - s.pipeR - 2, 6, 2 * s.pipeR + 4),
                       QColor(150, 152, 156));

        // Electric motor on its feet.
        const QRectF &m = s.motor;
        p.setBrush(QColor(0, 0, 0, 60));
        p.drawEllipse(QRectF(m.left() - 6, m.bottom() + 4, m.width() + 16, 8));
        // The feet stand at the offsets and width used in temperature(); change both together, or
        // the photo and the heat picture drift apart.
        for (const double x : {m.left() + 12, m.right() - 12})
            p.fillRect(QRectF(x - 5, m.bottom(), 10, 9), QColor(40, 44, 50));
        p.setBrush(verticalGradient(
            m.top(), m.bottom(),
            {{0, QColor(96, 126, 152)}, {0.35, QColor(64, 88, 112)}, {1, QColor(30, 40, 54)}}));
        p.drawRoundedRect(m, 6, 6);
        p.setPen(QPen(QColor(22, 30, 40, 150), 1.2));
        // The ribs stop 3 cells short of the bearing, which is painted after them.
        for (double y = m.top() + 8; y < m.bottom() - 5; y += 6)
            p.drawLine(QPointF(m.left() + 4, y), QPointF(s.bearing.x() - s.bearingR - 3, y));
        p.setPen(Qt::NoPen);
        p.fillRect(QRectF(m.left() + 16, m.top() - 8, 22, 8), QColor(52, 70, 90));
        p.fillRect(QRectF(m.right() - 2, s.bearing.y() - 3, 10, 6), QColor(190, 192, 196));
        // The gradient's centre is shifted up and to the left, so the cap looks lit from the side
        // of the daylight.
        QRadialGradient cap(s.bearing - QPointF(4, 4), s.bearingR * 1.4);
        cap.setColorAt(0, QColor(200, 202, 206));
        cap.setColorAt(1, QColor(78, 80, 86));
        p.setBrush(cap);
        p.drawEllipse(s.bearing, s.bearingR, s.bearingR);

        // A cold drink can: red body, white band, silver lid.
        const QRectF &c = s.can;
        p.setBrush(QColor(0, 0, 0, 55));
        p.drawEllipse(QRectF(c.left() - 4, c.bottom() - 3, c.width() + 12, 7));
        QLinearGradient body(c.left(), 0, c.right(), 0);
        body.setStops(
            {{0, QColor(118, 14, 20)}, {0.35, QColor(226, 58, 60)}, {1, QColor(104, 10, 16)}});
        p.setBrush(body);
        p.drawRoundedRect(c, 4, 4);
        QLinearGradient band(c.left(), 0, c.right(), 0);
        band.setStops({{0, QColor(170, 170, 170)},
                       {0.35, QColor(250, 250, 250)},
                       {1, QColor(150, 150, 150)}});
        p.fillRect(QRectF(c.left(), c.top() + c.height() * 0.4, c.width(), c.height() * 0.16),
                   band);
        p.setBrush(QColor(196, 198, 202));
        p.drawEllipse(QRectF(c.left() + 1, c.top() - 2, c.width() - 2, 6));
    }
    // Sensor noise, so that the photo does not look rendered.
    for (int y = 0; y < image.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // One offset from -3 to 3 is shared by the three channels, so it changes brightness
            // and not hue; clamping stops a channel from wrapping into its neighbour.
            const int n = int(rng.next() % 7) - 3;
            line[x] =
                qRgb(std::clamp(qRed(line[x]) + n, 0, 255), std::clamp(qGreen(line[x]) + n, 0, 255),
                     std::clamp(qBlue(line[x]) + n, 0, 255));
        }
    }
    return image;
}

// The reader ends a picture at its first FF D9 pair, so a stream that carries
// one before its real end is encoded again at another quality.
QByteArray encodeJpeg(const QImage &image)
{
    // Tries the ten qualities from 90 to 81. If each one contains an early end pair the result is
    // empty, and generate gives up on the file.
    for (int quality = 90; quality > 80; --quality) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "JPG", quality))
            return QByteArray();
        if (bytes.indexOf("\xFF\xD9") == bytes.size() - 2)
            return bytes;
    }
    return QByteArray();
}

void writeText(QDataStream &out, const QString &text)
{
    // Cuts by bytes and pads with zeros, so later fields keep their offsets. Raw writing avoids
    // the length that QDataStream puts before a byte array.
    QByteArray bytes = text.toUtf8().left(TextFieldSize);
    bytes.append(QByteArray(TextFieldSize - bytes.size(), '\0'));
    out.writeRawData(bytes.constData(), bytes.size());
}

// The temperature is widened to 32 bits, which makes the 8 bytes that readPoint expects.
void writePoint(QDataStream &out, int x, int y, qint16 temp)
{
    out << quint16(x) << quint16(y) << qint32(temp);
}

} // namespace

QByteArray SampleGenerator::generate(quint32 seed, bool withPhoto)
{
    return generate(seed, withPhoto, QSize(FrameWidth, FrameHeight));
}

QByteArray SampleGenerator::generate(quint32 seed, bool withPhoto, const QSize &frame)
{
    return generate(seed, withPhoto, frame, 2 * frame);
}

QByteArray SampleGenerator::generate(quint32 seed, bool withPhoto, const QSize &frame,
                                     const QSize &photoSize)
{
    // Sizes are checked before any buffer is sized from them; the photo's size is ignored when no
    // photo is wanted.
    const int w = frame.width();
    const int h = frame.height();
    if (w < MinimumFrameWidth || h < MinimumFrameHeight || w > MaximumFrameSide ||
        h > MaximumFrameSide)
        return QByteArray();
    if (withPhoto &&
        (photoSize.width() < MinimumPhotoSide || photoSize.height() < MinimumPhotoSide ||
         photoSize.width() > MaximumPhotoSide || photoSize.height() > MaximumPhotoSide))
        return QByteArray();
    Random sceneRng(seed, SceneStream);
    Random noise(seed, NoiseStream);
    Random device(seed, DeviceStream);
    const Scene scene = makeScene(sceneRng);
    const QVector<qint16> cells = temperatures(scene, noise, frame);

    // The first hottest and coldest cell in reading order, as the camera reports them.
    const int maxAt = int(std::max_element(cells.begin(), cells.end()) - cells.begin());
    const int minAt = int(std::min_element(cells.begin(), cells.end()) - cells.begin());
    const int spotAt = (h / 2) * w + w / 2;
    // Consecutive seeds step through the palettes in turn.
    const int palette = int(seed % ColorLutCount);
    // Using the extremes as bounds gives the coldest cell grey 0 and, unless the cells are all
    // equal, the hottest 255.
    const QByteArray grey = greyImage(cells, cells[minAt], cells[maxAt]);

    const QByteArray thermal = encodeJpeg(thermalPicture(grey, palette, frame));
    QByteArray photo;
    if (withPhoto) {
        Random photoRng(seed, PhotoStream);
        photo = encodeJpeg(visiblePhoto(scene, photoRng, photoSize));
    }
    if (thermal.isEmpty() || (withPhoto && photo.isEmpty()))
        return QByteArray();

    QByteArray file = thermal + photo;
    // Append makes the stream continue after the pictures; otherwise it would begin writing at
    // their first byte.
    QDataStream out(&file, QIODevice::WriteOnly | QIODevice::Append);
    // QDataStream is big-endian by default, while the parser takes the low byte first, so this
    // must precede the first value.
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(w) << quint16(h);
    for (const qint16 t : cells)
        out << t;
    out << quint16(w) << quint16(h);
    out.writeRawData(grey.constData(), grey.size());

    // Some working day of 2024, during working hours.
    const QDateTime base(QDate(2024, 1, 8), QTime(8, 0), Qt::UTC);
    const QDateTime shot =
        base.addDays(qint64(device.next() % 330)).addSecs(qint64(device.next() % (10 * 3600)));
    // Takes the low 32 bits and pads them to eight hex digits, so 255 gives T320-000000FF, which
    // fits the text field.
    const QString serial =
        QStringLiteral("T320-%1").arg(quint32(device.next()), 8, 16, QLatin1Char('0')).toUpper();

    // What follows must keep the order and widths of the offsets in decodeInfo, as the fields
    // carry no tags.
    out << qint32(InfoLength);
    writeText(out, QStringLiteral("IRC-T320"));
    writeText(out, serial);
    writeText(out, shot.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    // Device points are given on the camera's usual grid, whatever the frame.
    const auto onGrid = [&](int at, int value) {
        // Multiplying before dividing keeps the precision: in a frame twice as wide, column 100
        // becomes 50. Rounding down keeps the result below W and H.
        writePoint(out, at % w * W / w, at / w * H / h, value);
    };
    writePoint(out, W / 2, H / 2, cells[spotAt]);
    onGrid(maxAt, cells[maxAt]);
    onGrid(minAt, cells[minAt]);
    // Read back as emissivity, colorLut, deviceUnit and the complement of fuseRate, so the 50 here
    // becomes 100 - 50 = 50.
    out << quint32(95) << qint32(palette) << qint32(0) << qint32(50);
    return file;
}
