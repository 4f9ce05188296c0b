/*
 * Draws rosettes of circles with a seeded generator and checks the shapes left in the screen's
 * display list, so no pixel is compared. The tests rely on the list keeping drawing order: group g
 * owns the circles from 18g to 18g + 17. One test instead samples the random positions directly,
 * and the last two take the edge cases of no groups and of a surface too small to hold one.
 */
#include <gtest/gtest.h>

#include <map>

#include "drawing/circle_art.h"
#include "drawing/random.h"
#include "test_support.h"

namespace quillory {
namespace {

using testing::shapes_of;

constexpr Rgb PAPER{255, 250, 240};
const Palette PALETTE{{10, 20, 30}, {200, 100, 50}, {0, 255, 0}};

class CircleGroups : public ::testing::TestWithParam<int> {};

TEST_P(CircleGroups, EachGroupIsARosetteOf18CirclesWithOneWidth)
{
    seed_random(GetParam());
    TurtleScreen screen(980, 700, PAPER);
    int updates = 0;
    screen.set_update_listener([&](const QRect&) { ++updates; });
    CircleArt(screen, 980, 700).draw_art(PALETTE, std::to_string(GetParam()));

    const auto circles = shapes_of<CircleShape>(screen.display_list());
    ASSERT_EQ(screen.display_list().size(), static_cast<std::size_t>(18 * GetParam()));
    EXPECT_EQ(circles.size(), screen.display_list().size());  // pen up between groups
    EXPECT_EQ(updates, 1);
    std::map<double, int> widths;
    for (std::size_t group = 0; group < circles.size() / 18; ++group) {
        const CircleShape& first = circles[group * 18];
        EXPECT_GE(first.width, 8);
        EXPECT_LE(first.width, 24);
        for (std::size_t index = group * 18; index < group * 18 + 18; ++index) {
            const CircleShape& circle = circles[index];
            EXPECT_EQ(circle.width, first.width);
            EXPECT_GE(circle.radius, 77);
            EXPECT_LE(circle.radius, 233);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, CircleGroups, ::testing::Values(5, 7, 10, 14),
                         [](const auto& info) { return std::to_string(info.param) + "_groups"; });

TEST(CircleArt, AllCirclesOfAGroupPassThroughItsPointInsideTheEdgeDistance)
{
    seed_random(3);
    TurtleScreen screen(980, 700, PAPER);
    CircleArt(screen, 980, 700).draw_art(PALETTE, 14);
    const auto circles = shapes_of<CircleShape>(screen.display_list());
    for (std::size_t group = 0; group < 14; ++group) {
        // The group point is where the first circle's centre lies a radius away
        // from; every circle of the group passes through the same point.
        const CircleShape& a = circles[group * 18];
        const CircleShape& b = circles[group * 18 + 9];  // the opposite one, 180° on
        // The two centres lie on opposite sides of the group's point, each its own radius away, so
        // weighting each by the other's radius gives the point. Centres at 100 and -200 with radii
        // 100 and 200 give (100 * 200 - 200 * 100) / 300 = 0.
        const Point point{(a.centre.x * b.radius + b.centre.x * a.radius) / (a.radius + b.radius),
                          (a.centre.y * b.radius + b.centre.y * a.radius) / (a.radius + b.radius)};
        EXPECT_NEAR(point.x, std::round(point.x), 1e-6);
        // The surface reaches 490 sideways and 350 up or down from its middle; these limits keep
        // the point 90 inside each edge.
        EXPECT_GE(point.x, -400);
        EXPECT_LE(point.x, 400);
        EXPECT_GE(point.y, -260);
        EXPECT_LE(point.y, 260);
        for (std::size_t index = group * 18; index < group * 18 + 18; ++index) {
            const CircleShape& circle = circles[index];
            EXPECT_NEAR(std::hypot(circle.centre.x - point.x, circle.centre.y - point.y),
                        circle.radius, 1e-6);
        }
    }
}

TEST(CircleArt, PositionCoversTheClosedRange)
{
    seed_random(11);
    TurtleScreen screen(980, 700, PAPER);
    CircleArt art(screen, 980, 700);
    double low_x = 0, high_x = 0, low_y = 0, high_y = 0;
    // 801 whole x values share the draws, about 25 each, so both ends turn up and the exact
    // comparisons below hold for this seed.
    for (int draw = 0; draw < 20000; ++draw) {
        const Point point = art.position();
        low_x = std::min(low_x, point.x);
        high_x = std::max(high_x, point.x);
        low_y = std::min(low_y, point.y);
        high_y = std::max(high_y, point.y);
    }
    EXPECT_EQ(low_x, -400);
    EXPECT_EQ(high_x, 400);
    EXPECT_EQ(low_y, -260);
    EXPECT_EQ(high_y, 260);
}

TEST(CircleArt, ZeroGroupsDrawNothingButStillUpdate)
{
    TurtleScreen screen(980, 700, PAPER);
    int updates = 0;
    screen.set_update_listener([&](const QRect&) { ++updates; });
    CircleArt(screen, 980, 700).draw_art(PALETTE, "0");
    EXPECT_TRUE(screen.display_list().empty());
    EXPECT_EQ(updates, 1);
}

TEST(CircleArt, SurfaceTooSmallForTheEdgeDistanceFailsCleanly)
{
    TurtleScreen screen(200, 100, PAPER);
    // Half the height is 50, less than the 90 kept free at an edge, so no position is left to draw
    // from; the width alone would still leave 10 on either side.
    EXPECT_THROW(CircleArt(screen, 200, 100).draw_art(PALETTE, 3), std::invalid_argument);
}

}  // namespace
}  // namespace quillory
