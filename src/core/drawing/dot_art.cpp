/*
 * Fits a square grid to the canvas and fills it row by row with dots of one size, each in a
 * randomly picked colour. The constructors settle the count and lift the pen, so create_dot_art
 * can move between centres without leaving lines.
 */
#include "drawing/dot_art.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "base/count_text.h"
#include "drawing/random.h"

namespace quillory {
namespace {

constexpr int EDGE_ALLOWANCE = 120;  // split evenly: centres stay 60 px inside
constexpr double DOT_TO_SPACING = 0.45;
constexpr int SMALLEST_DOT = 12;
constexpr int LARGEST_DOT = 30;

// Called from the initialiser list, so a bad count throws before the turtle is made, and the
// square root in create_dot_art never sees a negative number.
int checked_dot_count(int dot_count)
{
    if (dot_count < 0) {
        throw std::invalid_argument("Pisteiden määrä ei voi olla negatiivinen: " +
                                    std::to_string(dot_count));
    }
    return dot_count;
}

}  // namespace

DotQuillory::DotQuillory(TurtleScreen& screen, int canvas_width, int canvas_height,
                         Palette rgb_colors, int dot_count)
    : screen(screen),
      canvas_width(canvas_width),
      canvas_height(canvas_height),
      rgb_colors(std::move(rgb_colors)),
      dot_count(checked_dot_count(dot_count)),
      artist(screen)
{
    artist.pen_up();
}

DotQuillory::DotQuillory(TurtleScreen& screen, int canvas_width, int canvas_height,
                         Palette rgb_colors, std::string_view dot_count)
    : DotQuillory(screen, canvas_width, canvas_height, std::move(rgb_colors),
                  parse_count(dot_count))
{
}

void DotQuillory::create_dot_art()
{
    // The root is cut down, so 50 dots give a 7 × 7 grid of 49.
    const int grid = static_cast<int>(std::sqrt(static_cast<double>(dot_count)));
    // At least one interval, so that a grid of one dot or none does not divide by zero.
    const double intervals = std::max(grid - 1, 1);
    // The tighter side decides: 7 × 7 on 600 × 480 gives a spacing of 360 / 6 = 60, dots of 27 and
    // a start of -180.
    const double spacing = std::min((canvas_width - EDGE_ALLOWANCE) / intervals,
                                    (canvas_height - EDGE_ALLOWANCE) / intervals);
    const int dot_size =
        std::clamp(static_cast<int>(spacing * DOT_TO_SPACING), SMALLEST_DOT, LARGEST_DOT);
    const double start = -((grid - 1) * spacing) / 2;

    screen.set_auto_refresh(false);
    screen.reserve_for(static_cast<std::size_t>(grid) * grid);
    for (int row = 0; row < grid; ++row) {
        for (int column = 0; column < grid; ++column) {
            const Rgb colour = random_choice<Rgb>(rgb_colors);
            artist.go_to(start + column * spacing, start + row * spacing);
            artist.dot(dot_size, colour);
        }
    }
    screen.update();
}

}  // namespace quillory
