#pragma once

#include <variant>
#include <vector>

#include "base/colour.h"

namespace quillory {

// A point in the turtle frame: origin in the centre, x to the right, y up, in pixels.
struct Point {
    double x = 0.0;
    double y = 0.0;

    friend bool operator==(const Point&, const Point&) = default;
};

// A straight stroke with round ends.
struct LineShape {
    Point from;
    Point to;
    double width = 1.0;
    Rgb colour;
};

// A filled disc.
struct DotShape {
    Point centre;
    double diameter = 1.0;
    Rgb colour;
};

// A stroked, unfilled true circle.
struct CircleShape {
    Point centre;
    double radius = 0.0;
    double width = 1.0;
    Rgb colour;
};

using Shape = std::variant<LineShape, DotShape, CircleShape>;

// Everything drawn on a screen, in drawing order: the one source of both the
// raster on screen and the PostScript export.
using DisplayList = std::vector<Shape>;

}  // namespace quillory
