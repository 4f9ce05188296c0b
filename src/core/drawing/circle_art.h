#pragma once

#include <string_view>

#include "base/colour.h"
#include "drawing/turtle.h"
#include "drawing/turtle_screen.h"

namespace quillory {

// "Circle Art": rosettes of 18 circles, each rosette through one random point.
class CircleArt {
public:
    // Draws on `screen` for a canvas_width × canvas_height surface.
    CircleArt(TurtleScreen& screen, int canvas_width, int canvas_height);

    // A random group point with integer coordinates at least 90 pixels inside
    // every edge; x is drawn before y.
    Point position();

    // Draws `circle_count` rosettes (none when it is zero or negative) and
    // updates the screen once. Throws std::invalid_argument when the text is
    // no integer, or when the palette is empty and a circle is due.
    void draw_art(const Palette& rgb_colors, int circle_count);
    void draw_art(const Palette& rgb_colors, std::string_view circle_count);

private:
    void draw_rosette(const Palette& rgb_colors, int smallest_radius, int largest_radius);

    TurtleScreen& screen;
    int canvas_width;
    int canvas_height;
    Turtle artist;
};

}  // namespace quillory
