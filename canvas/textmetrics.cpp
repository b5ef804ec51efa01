#include "textmetrics.h"

#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace {

// Qt 5's values are whole already; a fraction is Qt 6's unhinted one.
int wholeUp(qreal v)
{
    return int(std::ceil(v));
}

} // namespace

TextMetrics::TextMetrics(const QFont &font, QPaintDevice *device)
    : lineFont(font), lineDevice(device), whole(font, device), exact(font, device)
{
}

int TextMetrics::ascent() const
{
    return wholeUp(exact.ascent());
}

int TextMetrics::descent() const
{
    return wholeUp(exact.descent());
}

int TextMetrics::height() const
{
    return ascent() + descent();
}

int TextMetrics::horizontalAdvance(const QString &text) const
{
    return whole.horizontalAdvance(text);
}

int TextMetrics::lineHeight(const QString &text) const
{
    QTextLayout layout(text, lineFont, lineDevice);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return line.isValid() ? wholeUp(line.ascent()) + wholeUp(line.descent()) : height();
}

void TextMetrics::drawCentred(QPainter *painter, const QRectF &box, const QString &text)
{
    // The line as drawText lays it out, fallback fonts included, for its
    // advance (drawText centres that, not the inked width) and its tallest
    // ascent and descent.
    QTextLayout layout(text, painter->font(), painter->device());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return;
    }
    layout.endLayout();
    const qreal ascent = wholeUp(line.ascent());
    const qreal descent = wholeUp(line.descent());
    const qreal x = box.x() + (box.width() - line.horizontalAdvance()) / 2;
    const qreal top = box.y() + (box.height() - (ascent + descent)) / 2;

    painter->save();
    painter->setClipRect(box, Qt::IntersectClip);
    painter->drawText(QPointF(x, top + ascent), text);
    painter->restore();
}
