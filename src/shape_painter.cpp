/*
 * Draws line, dot and circle shapes with QPainter. Each shape is moved from centred, y-up
 * coordinates to surface pixels, drawn, and answered with a rectangle that covers its stroke plus
 * the antialiasing fringe. Pen and brush are both set anew for each shape, so no colour or fill
 * carries over from the one before.
 */
#include "shape_painter.h"

#include <QColor>
#include <QPen>

#include <algorithm>

namespace quillory {
namespace {

QColor to_qcolor(Rgb colour)
{
    return QColor(colour.red, colour.green, colour.blue);
}

// Antialiasing spills up to a pixel beyond the geometric outline.
constexpr double ANTIALIAS_MARGIN = 1.0;

QRectF square_around(QPointF centre, double half_side)
{
    const double half = half_side + ANTIALIAS_MARGIN;
    return {centre.x() - half, centre.y() - half, 2 * half, 2 * half};
}

}  // namespace

ShapePainter::ShapePainter(QPainter& painter, int width, int height)
    : painter_(painter), half_width_(width / 2.0), half_height_(height / 2.0)
{
}

QRectF ShapePainter::paint(const Shape& shape)
{
    return std::visit([this](const auto& concrete) { return paint_shape(concrete); }, shape);
}

QPointF ShapePainter::to_surface(Point point) const
{
    // The origin is mid-surface and y flips: on a 400 × 300 surface, (10, 20) becomes (210, 130).
    return {half_width_ + point.x, half_height_ - point.y};
}

void ShapePainter::use_stroke(Rgb colour, double width)
{
    painter_.setPen(QPen(to_qcolor(colour), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter_.setBrush(Qt::NoBrush);
}

void ShapePainter::use_fill(Rgb colour)
{
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(to_qcolor(colour));
}

QRectF ShapePainter::paint_shape(const LineShape& line)
{
    const QPointF from = to_surface(line.from);
    const QPointF to = to_surface(line.to);
    use_stroke(line.colour, line.width);
    painter_.drawLine(from, to);
    const double reach = line.width / 2 + ANTIALIAS_MARGIN;
    // Min and max order the corners, so a line drawn leftwards or upwards still gives a positive
    // size; the widening keeps a horizontal line's rectangle from being empty.
    return QRectF(QPointF(std::min(from.x(), to.x()), std::min(from.y(), to.y())),
                  QPointF(std::max(from.x(), to.x()), std::max(from.y(), to.y())))
        .adjusted(-reach, -reach, reach, reach);
}

QRectF ShapePainter::paint_shape(const DotShape& dot)
{
    const QPointF centre = to_surface(dot.centre);
    const double radius = dot.diameter / 2;
    use_fill(dot.colour);
    painter_.drawEllipse(centre, radius, radius);
    return square_around(centre, radius);
}

QRectF ShapePainter::paint_shape(const CircleShape& circle)
{
    const QPointF centre = to_surface(circle.centre);
    use_stroke(circle.colour, circle.width);
    painter_.drawEllipse(centre, circle.radius, circle.radius);
    // Half the stroke lies outside the radius: radius 50 and width 4 reach 52, or 53 with the
    // margin, giving a 106-pixel square.
    return square_around(centre, circle.radius + circle.width / 2);
}

}  // namespace quillory
