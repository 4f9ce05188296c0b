#pragma once

#include "base/colour.h"
#include "drawing/display_list.h"
#include "drawing/turtle_screen.h"

namespace quillory {

// A drawing cursor on a TurtleScreen. Headings are in degrees,
// counterclockwise from +x. A turtle starts at the origin heading east with
// its pen down, 1 pixel wide and black.
// Turtles have no cursor shape of their own and never animate: every move is
// immediate and nothing but the lines, dots and circles drawn is shown.
class Turtle {
public:
    explicit Turtle(TurtleScreen& screen);

    void pen_up() { pen_down_ = false; }
    void pen_down() { pen_down_ = true; }
    [[nodiscard]] bool is_pen_down() const { return pen_down_; }

    // Width in pixels and colour of the lines drawn from now on.
    void set_pen_size(double width) { pen_size_ = width; }
    void set_pen_colour(Rgb colour) { pen_colour_ = colour; }
    [[nodiscard]] double pen_size() const { return pen_size_; }
    [[nodiscard]] Rgb pen_colour() const { return pen_colour_; }

    // Moves straight to the point, leaving a line while the pen is down.
    void go_to(Point target);
    void go_to(double x, double y) { go_to(Point{x, y}); }

    // Moves `distance` pixels along the heading, leaving a line while the pen is down.
    void forward(double distance);

    void set_heading(double degrees) { heading_ = degrees; }
    // Turns counterclockwise by `degrees`.
    void left(double degrees) { heading_ += degrees; }
    [[nodiscard]] double heading() const { return heading_; }

    // Draws, while the pen is down, a full circle through the turtle's
    // position, tangent to its heading, centred `radius` pixels to its left.
    // The turtle ends where it started, heading unchanged.
    void circle(double radius);

    // Draws a filled dot of `diameter` pixels in `colour` centred on the
    // turtle, pen up or down, leaving the pen colour alone.
    void dot(double diameter, Rgb colour);

    [[nodiscard]] Point position() const { return position_; }
    [[nodiscard]] double x() const { return position_.x; }
    [[nodiscard]] double y() const { return position_.y; }

private:
    TurtleScreen& screen_;
    Point position_;
    double heading_ = 0.0;
    bool pen_down_ = true;
    double pen_size_ = 1.0;
    Rgb pen_colour_;
};

// The unit vector of a heading in degrees; exact for multiples of 90°, so
// axis-parallel walks stay on integer coordinates.
[[nodiscard]] Point heading_vector(double degrees);

}  // namespace quillory
