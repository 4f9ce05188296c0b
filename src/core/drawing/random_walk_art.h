#pragma once

#include <array>
#include <vector>

#include "base/colour.h"
#include "drawing/turtle.h"
#include "drawing/turtle_screen.h"

namespace quillory {

// Headings of the four axis directions: east, north, west, south.
inline constexpr std::array<int, 4> DIRECTIONS{0, 90, 180, 270};

// "Random Walk Art": a crowd of turtles taking axis-parallel steps in random
// colours, pulled back onto the inner area whenever they leave it.
class RandomWalkArt {
public:
    // Places `turtle_count` turtles at random points of the inner area of a
    // canvas_width × canvas_height surface.
    RandomWalkArt(TurtleScreen& screen, int canvas_width, int canvas_height, int turtle_count = 48);

    // New hidden turtles, pen up, each with a random width 3..9, position and
    // direction, drawn in that order per turtle.
    std::vector<Turtle> create_multiple_turtles();

    // A random integer point of the inner area; x is drawn before y.
    Point random_position();

    // Moves `artist` without a line onto the nearest point of the inner area.
    void keep_inside_canvas(Turtle& artist);

    // Walks every turtle `num_steps` steps, updating the screen after each
    // step and once at the end. Throws std::invalid_argument on an empty
    // palette when a step is due.
    void random_walk(int num_steps, const Palette& rgb_colors);

    [[nodiscard]] const std::vector<Turtle>& walkers() const { return turtles; }

    const int walk_distance;  // length of one step in pixels
    const int margin = 36;    // distance of the inner area's border from the edges

private:
    [[nodiscard]] double inner_half_width() const { return canvas_width / 2.0 - margin; }
    [[nodiscard]] double inner_half_height() const { return canvas_height / 2.0 - margin; }
    void take_step(Turtle& walker, const Palette& rgb_colors);

    TurtleScreen& screen;
    int canvas_width;
    int canvas_height;
    int turtle_count;
    std::vector<Turtle> turtles;
};

}  // namespace quillory
