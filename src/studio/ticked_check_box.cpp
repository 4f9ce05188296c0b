#include "ticked_check_box.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>

namespace quillory {
namespace {

// The tick, in a square of TICK_BOX pixels: the indicator's inside, within
// its border, as the style sheet sizes it.
constexpr int TICK_BOX = 12;
constexpr double TICK_WIDTH = 2;

QPainterPath tick_path()
{
    QPainterPath path(QPointF(2.2, 6.3));
    path.lineTo(4.8, 8.8);
    path.lineTo(9.8, 3.4);
    return path;
}

}  // namespace

void TickedCheckBox::paintEvent(QPaintEvent* event)
{
    QCheckBox::paintEvent(event);
    if (checkState() != Qt::Checked) return;
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect indicator = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    QRect inside(0, 0, TICK_BOX, TICK_BOX);
    inside.moveCenter(indicator.center());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(inside.topLeft());
    painter.setPen(QPen(Qt::white, TICK_WIDTH, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(tick_path());
}

}  // namespace quillory
