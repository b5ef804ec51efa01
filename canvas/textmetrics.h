#ifndef TEXTMETRICS_H
#define TEXTMETRICS_H

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QRectF>
#include <QString>

class QPainter;
class QPaintDevice;

// Line metrics of a font as Qt 5 has them, on either Qt. Qt 5 takes a line's
// ascent and descent from the hinted font, whole pixels rounded up; Qt 6 keeps
// the unhinted fractions, so its lines are a pixel shorter and text centred in
// a box sits a pixel higher. Advances are the same on both.
class TextMetrics
{
public:
    explicit TextMetrics(const QFont &font, QPaintDevice *device = nullptr);

    int ascent() const;
    int descent() const;
    // ascent() + descent(): QFontMetrics::height() on Qt 5.
    int height() const;
    int horizontalAdvance(const QString &text) const;
    // Height of text laid out as one line, fallback fonts included: what a
    // QLabel showing it asks for on Qt 5.
    int lineHeight(const QString &text) const;

    // One line of text in the painter's font where Qt 5's
    // drawText(box, Qt::AlignHCenter | Qt::AlignVCenter, text) puts it,
    // clipped to the box as that is.
    static void drawCentred(QPainter *painter, const QRectF &box, const QString &text);

private:
    QFont lineFont;
    QPaintDevice *lineDevice;
    QFontMetrics whole;
    QFontMetricsF exact;
};

#endif // TEXTMETRICS_H
