#include "picture_painting.h"

#include <QColor>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <optional>
#include <variant>

#include "drawing/turtle_screen.h"

namespace quillory {
namespace {

QColor colour_of(Rgb colour)
{
    return {colour.red, colour.green, colour.blue};
}

QPointF to_qt(Point point)
{
    return {point.x, point.y};
}

// Draws each shape in the turtle frame (the painter's y axis already turned
// up), changing the pen and brush only when a shape needs others: a walk's
// many lines come in a handful of colours.
class PainterShapes {
public:
    explicit PainterShapes(QPainter& painter) : painter_(painter) {}

    void operator()(const LineShape& line)
    {
        use({.filled = false, .colour = line.colour, .width = line.width});
        painter_.drawLine(to_qt(line.from), to_qt(line.to));
    }

    void operator()(const DotShape& dot)
    {
        use({.filled = true, .colour = dot.colour, .width = 0});
        const double radius = dot.diameter / 2;
        painter_.drawEllipse(to_qt(dot.centre), radius, radius);
    }

    void operator()(const CircleShape& ring)
    {
        use({.filled = false, .colour = ring.colour, .width = ring.width});
        painter_.drawEllipse(to_qt(ring.centre), ring.radius, ring.radius);
    }

private:
    struct Paint {
        bool filled;
        Rgb colour;
        double width;  // of a stroke

        friend bool operator==(const Paint&, const Paint&) = default;
    };

    void use(const Paint& paint)
    {
        if (paint == current_) return;
        current_ = paint;
        const QColor colour = colour_of(paint.colour);
        if (paint.filled) {
            painter_.setPen(Qt::NoPen);
            painter_.setBrush(colour);
        } else {
            // Round ends and joins, as on screen and in the PDF.
            painter_.setPen(QPen(colour, paint.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter_.setBrush(Qt::NoBrush);
        }
    }

    QPainter& painter_;
    std::optional<Paint> current_;
};

}  // namespace

void paint_picture(QPainter& painter, const TurtleScreen& screen, const QRectF& target)
{
    const double width = screen.width();
    const double height = screen.height();
    const double scale = std::min(target.width() / width, target.height() / height);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(target.center());
    painter.scale(scale, scale);
    const QRectF frame(-width / 2, -height / 2, width, height);
    painter.fillRect(frame, colour_of(screen.background()));
    painter.setClipRect(frame, Qt::IntersectClip);
    // The turtle frame: origin in the middle, y up.
    painter.scale(1, -1);
    PainterShapes shapes(painter);
    for (const Shape& shape : screen.display_list()) std::visit(shapes, shape);
    painter.restore();
}

}  // namespace quillory
