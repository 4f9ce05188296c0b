/*
 * Turns a count into that many rosettes: the text form of draw_art parses it for the integer form,
 * which derives a radius range from the canvas and draws group after group. Each group takes its
 * random values in a fixed order, position, heading and pen width, then a colour and a radius per
 * circle, so moving a call changes the picture a seed gives.
 */
#include "drawing/circle_art.h"

#include <algorithm>

#include "base/count_text.h"
#include "drawing/random.h"

namespace quillory {
namespace {

constexpr int EDGE_DISTANCE = 90;
constexpr int LARGEST_RADIUS_FLOOR = 40;
constexpr int RADIUS_DIVISOR = 3;
constexpr int CIRCLES_PER_GROUP = 18;
constexpr double TURN_BETWEEN_CIRCLES = 20.0;  // 18 × 20° closes the rosette
constexpr int SMALLEST_PEN = 8;
constexpr int LARGEST_PEN = 24;

}  // namespace

CircleArt::CircleArt(TurtleScreen& screen, int canvas_width, int canvas_height)
    : screen(screen), canvas_width(canvas_width), canvas_height(canvas_height), artist(screen)
{
}

Point CircleArt::position()
{
    // The halves are cut toward zero before the edge distance is applied.
    const int half_width = static_cast<int>(canvas_width / 2.0);
    const int half_height = static_cast<int>(canvas_height / 2.0);
    // random_int throws when low exceeds high, so each side must be at least 180 pixels: a width
    // of 178 would ask for 1..-1.
    const int x = random_int(-half_width + EDGE_DISTANCE, half_width - EDGE_DISTANCE);
    const int y = random_int(-half_height + EDGE_DISTANCE, half_height - EDGE_DISTANCE);
    return {static_cast<double>(x), static_cast<double>(y)};
}

void CircleArt::draw_art(const Palette& rgb_colors, std::string_view circle_count)
{
    draw_art(rgb_colors, parse_count(circle_count));
}

void CircleArt::draw_art(const Palette& rgb_colors, int circle_count)
{
    // Both divisions drop the remainder: a 600 × 480 canvas gives radii from 53 to 160.
    const int largest_radius =
        std::max(LARGEST_RADIUS_FLOOR, std::min(canvas_width, canvas_height) / RADIUS_DIVISOR);
    const int smallest_radius = largest_radius / RADIUS_DIVISOR;

    screen.set_auto_refresh(false);
    // A negative count is raised to zero first, as the cast would make it a huge unsigned size.
    screen.reserve_for(static_cast<std::size_t>(std::max(circle_count, 0)) * CIRCLES_PER_GROUP);
    for (int group = 0; group < circle_count; ++group) {
        draw_rosette(rgb_colors, smallest_radius, largest_radius);
    }
    screen.update();
}

void CircleArt::draw_rosette(const Palette& rgb_colors, int smallest_radius, int largest_radius)
{
    artist.pen_up();
    artist.go_to(position());
    artist.set_heading(random_int(0, 360));
    artist.set_pen_size(random_int(SMALLEST_PEN, LARGEST_PEN));
    for (int circle = 0; circle < CIRCLES_PER_GROUP; ++circle) {
        artist.set_pen_colour(random_choice<Rgb>(rgb_colors));
        artist.pen_down();
        artist.circle(random_int(smallest_radius, largest_radius));
        artist.left(TURN_BETWEEN_CIRCLES);
        artist.pen_up();
    }
}

}  // namespace quillory
