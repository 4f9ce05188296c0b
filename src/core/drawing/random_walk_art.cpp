/*
 * Places a crowd of turtles, then moves them in rounds: in each round every turtle takes one step
 * before the screen is updated. The turtles keep their positions between calls, so a second
 * random_walk goes on where the first ended. Placement and steps draw from the same random
 * sequence, which makes the order of the calls part of the picture.
 */
#include "drawing/random_walk_art.h"

#include <algorithm>
#include <cmath>

#include "drawing/random.h"

namespace quillory {
namespace {

constexpr int SHORTEST_STEP = 12;
constexpr int STEPS_ACROSS_SHORT_SIDE = 24;
constexpr int THINNEST_PEN = 3;
constexpr int THICKEST_PEN = 9;

}  // namespace

// The step length follows the short side, 480 / 24 = 20 pixels on a 600 × 480 canvas, and is 12 at
// the least.
RandomWalkArt::RandomWalkArt(TurtleScreen& screen, int canvas_width, int canvas_height,
                             int turtle_count)
    : walk_distance(
          std::max(SHORTEST_STEP, std::min(canvas_width, canvas_height) / STEPS_ACROSS_SHORT_SIDE)),
      screen(screen),
      canvas_width(canvas_width),
      canvas_height(canvas_height),
      turtle_count(turtle_count)
{
    // In the body, once every member the turtles are placed with is set.
    turtles = create_multiple_turtles();
}

std::vector<Turtle> RandomWalkArt::create_multiple_turtles()
{
    std::vector<Turtle> created;
    created.reserve(static_cast<std::size_t>(std::max(turtle_count, 0)));
    for (int index = 0; index < turtle_count; ++index) {
        Turtle& walker = created.emplace_back(screen);
        walker.pen_up();
        walker.set_pen_size(random_int(THINNEST_PEN, THICKEST_PEN));
        walker.go_to(random_position());
        walker.set_heading(random_choice<int>(DIRECTIONS));
    }
    return created;
}

Point RandomWalkArt::random_position()
{
    // Cutting the limits toward zero keeps the integer points inside the border; a canvas side
    // under 72 makes a limit negative once it reaches a whole pixel, and random_int then throws.
    const int x_limit = static_cast<int>(inner_half_width());
    const int y_limit = static_cast<int>(inner_half_height());
    const int x = random_int(-x_limit, x_limit);
    const int y = random_int(-y_limit, y_limit);
    return {static_cast<double>(x), static_cast<double>(y)};
}

// Each coordinate is clamped by itself: on a 600 × 480 canvas the limits are 264 and 204, so (280,
// 100) becomes (264, 100). The pen is left down, ready for the next step.
void RandomWalkArt::keep_inside_canvas(Turtle& artist)
{
    const double x = std::clamp(artist.x(), -inner_half_width(), inner_half_width());
    const double y = std::clamp(artist.y(), -inner_half_height(), inner_half_height());
    artist.pen_up();
    artist.go_to(x, y);
    artist.pen_down();
}

void RandomWalkArt::random_walk(int num_steps, const Palette& rgb_colors)
{
    screen.set_auto_refresh(false);
    // Each step draws one line per turtle.
    screen.reserve_for(static_cast<std::size_t>(std::max(num_steps, 0)) * turtles.size());
    // The turtles were placed with the pen up and would leave no lines without this.
    for (Turtle& walker : turtles) {
        walker.pen_down();
    }
    for (int step = 0; step < num_steps; ++step) {
        for (Turtle& walker : turtles) {
            take_step(walker, rgb_colors);
        }
        screen.update();
    }
    screen.update();
}

void RandomWalkArt::take_step(Turtle& walker, const Palette& rgb_colors)
{
    walker.set_heading(random_choice<int>(DIRECTIONS));
    walker.set_pen_colour(random_choice<Rgb>(rgb_colors));
    // The line is drawn before the border is checked, so it may run up to one step past the inner
    // area.
    walker.forward(walk_distance);
    // Only a turtle beyond the border is pulled back; one on it stays.
    if (std::abs(walker.x()) > inner_half_width() || std::abs(walker.y()) > inner_half_height()) {
        keep_inside_canvas(walker);
    }
}

}  // namespace quillory
