/*
 * Size queries and painting share one line layout, so the height reported to Qt matches the lines
 * drawn. Queries take the margins off the width, wrap the text in the rest, and add the margins
 * back to the height.
 */
#include "wrapping_label.h"

#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace quillory {

int WrappingLabel::lay_out(QTextLayout& layout, int text_width) const
{
    QTextOption option(alignment());
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setFont(font());
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width comes first: it decides which text the line takes, and so its height.
        line.setLineWidth(text_width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    // Rounded up, as 33.2 to 34, so the last line keeps its lowest pixels.
    return static_cast<int>(std::ceil(height));
}

int WrappingLabel::margins_width() const
{
    const QMargins margins = contentsMargins();
    return margins.left() + margins.right() + 2 * margin();
}

int WrappingLabel::margins_height() const
{
    const QMargins margins = contentsMargins();
    return margins.top() + margins.bottom() + 2 * margin();
}

int WrappingLabel::text_height(int text_width) const
{
    TextHeight& last = last_height_;
    // The initial width of -1 matches no query, since heightForWidth passes at least 1.
    if (last.text_width != text_width || last.text != text() || last.font != font()) {
        QTextLayout layout(text());
        last = {text(), font(), text_width, lay_out(layout, text_width)};
    }
    return last.height;
}

int WrappingLabel::heightForWidth(int width) const
{
    // With margins of 12 in all, a width of 200 wraps at 188, and 8 at 1.
    return text_height(std::max(width - margins_width(), 1)) + margins_height();
}

QSize WrappingLabel::sizeHint() const
{
    const int width =
        maximumWidth() < QWIDGETSIZE_MAX ? maximumWidth() : QLabel::sizeHint().width();
    return {width, heightForWidth(width)};
}

QSize WrappingLabel::minimumSizeHint() const
{
    // Equal to the hint, so layouts do not squeeze lines away.
    return sizeHint();
}

void WrappingLabel::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area =
        contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
    QTextLayout layout(text());
    lay_out(layout, area.width());
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    layout.draw(&painter, area.topLeft());
}

}  // namespace quillory
