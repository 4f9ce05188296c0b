#pragma once

#include <QPainter>
#include <QRectF>

#include "display_list.h"

namespace quillory {

// Paints shapes given in the turtle frame onto a painter whose coordinates are
// surface pixels (top-left origin) of a surface `width` × `height`.
class ShapePainter {
public:
    ShapePainter(QPainter& painter, int width, int height);

    // Paints one shape and returns the surface rectangle it may have touched.
    QRectF paint(const Shape& shape);

private:
    [[nodiscard]] QPointF to_surface(Point point) const;
    void use_stroke(Rgb colour, double width);
    void use_fill(Rgb colour);

    QRectF paint_shape(const LineShape& line);
    QRectF paint_shape(const DotShape& dot);
    QRectF paint_shape(const CircleShape& circle);

    QPainter& painter_;
    double half_width_;
    double half_height_;
};

}  // namespace quillory
