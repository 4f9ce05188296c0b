/*
 * Turns turtle moves into shapes added to the screen, each built from the position, heading and
 * pen state that earlier calls left behind.
 */
#include "drawing/turtle.h"

#include <cmath>
#include <numbers>

namespace quillory {

Point heading_vector(double degrees)
{
    // std::fmod keeps the sign of its argument: -450 gives -90, then 270, which meets an exact
    // case below.
    const double turn = std::fmod(degrees, 360.0);
    const double normalised = turn < 0 ? turn + 360.0 : turn;
    // Computed cosines would miss zero here: std::cos(pi / 2) is about 6e-17.
    if (normalised == 0.0) return {1.0, 0.0};
    if (normalised == 90.0) return {0.0, 1.0};
    if (normalised == 180.0) return {-1.0, 0.0};
    if (normalised == 270.0) return {0.0, -1.0};
    const double radians = normalised * std::numbers::pi / 180.0;
    return {std::cos(radians), std::sin(radians)};
}

Turtle::Turtle(TurtleScreen& screen) : screen_(screen)
{
}

void Turtle::go_to(Point target)
{
    if (pen_down_) {
        screen_.add(LineShape{position_, target, pen_size_, pen_colour_});
    }
    // Updated last, because the line starts at the old position.
    position_ = target;
}

void Turtle::forward(double distance)
{
    const Point direction = heading_vector(heading_);
    go_to(position_.x + direction.x * distance, position_.y + direction.y * distance);
}

void Turtle::circle(double radius)
{
    if (!pen_down_) return;
    // A negative radius puts the centre on the right: from the origin at heading 0, -5 gives (0,
    // -5) with a drawn radius of 5.
    const Point left_of_heading = heading_vector(heading_ + 90.0);
    const Point centre{position_.x + left_of_heading.x * radius,
                       position_.y + left_of_heading.y * radius};
    screen_.add(CircleShape{centre, std::abs(radius), pen_size_, pen_colour_});
}

void Turtle::dot(double diameter, Rgb colour)
{
    screen_.add(DotShape{position_, diameter, colour});
}

}  // namespace quillory
