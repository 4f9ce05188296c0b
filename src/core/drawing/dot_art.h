#pragma once

#include <string_view>

#include "base/colour.h"
#include "drawing/turtle.h"
#include "drawing/turtle_screen.h"

namespace quillory {

// "Dot Art": a centred square grid of round dots in random palette colours.
class DotQuillory {
public:
    // Draws on `screen` for a canvas_width × canvas_height surface. Throws
    // std::invalid_argument when `dot_count` is negative or, as text, no integer.
    DotQuillory(TurtleScreen& screen, int canvas_width, int canvas_height, Palette rgb_colors,
                int dot_count);
    DotQuillory(TurtleScreen& screen, int canvas_width, int canvas_height, Palette rgb_colors,
                std::string_view dot_count);

    // Draws the largest square grid of at most dot_count dots, its centres at
    // least 60 pixels inside every edge, then updates the screen once.
    void create_dot_art();

private:
    TurtleScreen& screen;
    int canvas_width;
    int canvas_height;
    Palette rgb_colors;
    int dot_count;
    Turtle artist;
};

}  // namespace quillory
