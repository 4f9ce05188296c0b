/*
 * Checks the turtles' random walk on a 980 by 700 surface: where the crowd starts, what a step
 * adds to the display list, how a turtle past the border is brought back, and what zero steps or a
 * single colour give. The tests build a TurtleScreen, then a RandomWalkArt on it, and read the
 * outcome from the display list, the update listener and the walkers. Where the checks lean on
 * random choices, the generator is seeded first so that a failure repeats.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "drawing/random.h"
#include "drawing/random_walk_art.h"
#include "test_support.h"

namespace quillory {
namespace {

using testing::shapes_of;

constexpr Rgb PAPER{255, 250, 240};
const Palette PALETTE{{10, 20, 30}, {200, 100, 50}, {0, 255, 0}};

// Inside the surface by the margin of 36 pixels on every side.
bool inside_inner_area(Point point)
{
    // The origin is the centre: 980 / 2 - 36 = 454 and 700 / 2 - 36 = 314, the border itself
    // counting as inside.
    return std::abs(point.x) <= 454 && std::abs(point.y) <= 314;
}

TEST(RandomWalkArt, PlacesDefaultCrowdOnIntegerPointsOfTheInnerArea)
{
    seed_random(1);
    TurtleScreen screen(980, 700, PAPER);
    RandomWalkArt art(screen, 980, 700);
    EXPECT_EQ(art.walk_distance, 29);
    ASSERT_EQ(art.walkers().size(), 48u);
    for (const Turtle& walker : art.walkers()) {
        EXPECT_TRUE(inside_inner_area(walker.position()));
        EXPECT_EQ(walker.x(), std::round(walker.x()));
        EXPECT_EQ(walker.y(), std::round(walker.y()));
        EXPECT_GE(walker.pen_size(), 3);
        EXPECT_LE(walker.pen_size(), 9);
        EXPECT_FALSE(walker.is_pen_down());
    }
    EXPECT_TRUE(screen.display_list().empty());
}

TEST(RandomWalkArt, DrawsOneAxisParallelStepPerTurtleAndStepThenUpdates)
{
    seed_random(2);
    TurtleScreen screen(980, 700, PAPER);
    int updates = 0;
    screen.set_update_listener([&](const QRect&) { ++updates; });
    RandomWalkArt art(screen, 980, 700, 42);
    art.random_walk(300, PALETTE);

    const auto lines = shapes_of<LineShape>(screen.display_list());
    EXPECT_EQ(screen.display_list().size(), 42u * 300u);
    EXPECT_EQ(lines.size(), 42u * 300u);
    // One update for each of the 300 steps and the single one that zero steps also give.
    EXPECT_EQ(updates, 301);
    int stubs = 0;
    for (const LineShape& line : lines) {
        // A turtle past the border is brought back before its next step, so only a line's end may
        // lie outside.
        EXPECT_TRUE(inside_inner_area(line.from));
        EXPECT_DOUBLE_EQ(std::hypot(line.to.x - line.from.x, line.to.y - line.from.y), 29);
        EXPECT_TRUE(line.to.x == line.from.x || line.to.y == line.from.y);
        EXPECT_NE(std::find(PALETTE.begin(), PALETTE.end(), line.colour), PALETTE.end());
        stubs += inside_inner_area(line.to) ? 0 : 1;
    }
    EXPECT_GT(stubs, 0);  // steps over the border stay drawn
    for (const Turtle& walker : art.walkers()) {
        EXPECT_TRUE(inside_inner_area(walker.position()));
    }
}

TEST(RandomWalkArt, PullBackMovesOntoTheBorderWithoutALine)
{
    TurtleScreen screen(980, 700, PAPER);
    RandomWalkArt art(screen, 980, 700, 0);
    Turtle walker(screen);
    walker.pen_up();
    // 29 beyond the right border and 26 beyond the lower one, so both coordinates must be clamped.
    walker.go_to(483, -340);
    walker.pen_down();
    art.keep_inside_canvas(walker);
    EXPECT_EQ(walker.position(), (Point{454, -314}));
    EXPECT_TRUE(walker.is_pen_down());
    EXPECT_TRUE(screen.display_list().empty());
}

TEST(RandomWalkArt, ZeroStepsDrawNothingAndUpdateOnce)
{
    TurtleScreen screen(980, 700, PAPER);
    int updates = 0;
    screen.set_update_listener([&](const QRect&) { ++updates; });
    RandomWalkArt art(screen, 980, 700, 5);
    art.random_walk(0, PALETTE);
    EXPECT_TRUE(screen.display_list().empty());
    EXPECT_EQ(updates, 1);
    for (const Turtle& walker : art.walkers()) EXPECT_TRUE(walker.is_pen_down());
}

TEST(RandomWalkArt, OneColourPaletteKeepsEachTurtlesOwnWidth)
{
    seed_random(5);
    TurtleScreen screen(980, 700, PAPER);
    RandomWalkArt art(screen, 980, 700, 6);
    art.random_walk(10, {{1, 2, 3}});
    const auto lines = shapes_of<LineShape>(screen.display_list());
    for (std::size_t index = 0; index < lines.size(); ++index) {
        EXPECT_EQ(lines[index].colour, (Rgb{1, 2, 3}));
        EXPECT_EQ(lines[index].width, art.walkers()[index % 6].pen_size());
    }
}

}  // namespace
}  // namespace quillory
