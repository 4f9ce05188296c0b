/*
 * Drives a turtle over an off-screen 980 × 700 picture and checks the result at two levels: the
 * shapes recorded in the display list, and the pixels of the raster painted from them. Movement
 * and pen tests read the turtle's position or filter the display list with shapes_of, so they need
 * no pixels. Screen tests read pixels or the rectangles passed to the update listener. Every test
 * builds its own screen before the turtle that draws on it, so no drawing carries over between
 * tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "drawing/art_styles.h"
#include "drawing/random.h"
#include "drawing/turtle.h"
#include "drawing/turtle_screen.h"
#include "test_support.h"

namespace quillory {
namespace {

using testing::shapes_of;

constexpr Rgb PAPER{255, 250, 240};
constexpr Rgb RED{200, 0, 0};
constexpr Rgb BLUE{0, 0, 200};

// Turns turtle coordinates (origin in the centre, y upward) into raster coordinates (origin top
// left, y downward): on a 980 × 700 screen, (100, 0) becomes pixel (590, 350). It applies no
// device pixel ratio, so it fits screens of ratio 1 only.
QColor pixel_at_frame_point(const TurtleScreen& screen, Point point)
{
    return screen.raster().pixelColor(static_cast<int>(screen.width() / 2.0 + point.x),
                                      static_cast<int>(screen.height() / 2.0 - point.y));
}

// "heading_90", "heading_minus90": a case named after its heading in degrees.
std::string heading_name(double heading)
{
    const auto degrees = static_cast<long>(heading);
    // The sign becomes a word because GoogleTest accepts only letters, digits and underscores in a
    // parameterised test's name; -90 gives "heading_minus90".
    return std::string("heading_") + (degrees < 0 ? "minus" : "") +
           std::to_string(std::abs(degrees));
}

struct ForwardCase {
    double heading;
    double distance;
    Point end;
};

class TurtleForward : public ::testing::TestWithParam<ForwardCase> {};

TEST_P(TurtleForward, MovesAlongHeadingCounterclockwiseFromEast)
{
    TurtleScreen screen(980, 700, PAPER);
    Turtle turtle(screen);
    turtle.set_heading(GetParam().heading);
    turtle.forward(GetParam().distance);
    // The tolerance allows for rounding in sines and cosines, as at 45 degrees, where a distance
    // of √2 should end at (1, 1).
    EXPECT_NEAR(turtle.x(), GetParam().end.x, 1e-9);
    EXPECT_NEAR(turtle.y(), GetParam().end.y, 1e-9);
}

// The last two rows go outside 0 to 360: -90 must move like 270, and 450 like 90.
INSTANTIATE_TEST_SUITE_P(
    Headings, TurtleForward,
    ::testing::Values(ForwardCase{0, 10, {10, 0}}, ForwardCase{90, 10, {0, 10}},
                      ForwardCase{180, 10, {-10, 0}}, ForwardCase{270, 10, {0, -10}},
                      ForwardCase{45, std::sqrt(2.0), {1, 1}}, ForwardCase{-90, 5, {0, -5}},
                      ForwardCase{450, 3, {0, 3}}),
    [](const auto& info) { return heading_name(info.param.heading); });

TEST(Turtle, AxisStepsStayOnExactIntegers)
{
    TurtleScreen screen(980, 700, PAPER);
    Turtle turtle(screen);
    for (int step = 0; step < 1000; ++step) {
        // The headings cycle through 0, 90, 180 and 270, so 1000 steps walk the same 29-unit
        // square 250 times.
        turtle.set_heading(90.0 * (step % 4 == 3 ? 3 : step % 4));
        turtle.forward(29);
    }
    // Compared without tolerance on purpose: a cosine of 90 degrees that came out as about 6e-17
    // instead of 0 would leave a fraction here.
    EXPECT_EQ(turtle.x(), std::round(turtle.x()));
    EXPECT_EQ(turtle.y(), std::round(turtle.y()));
}

TEST(Turtle, LeftTurnsCounterclockwise)
{
    TurtleScreen screen(980, 700, PAPER);
    Turtle turtle(screen);
    turtle.left(90);
    turtle.left(90);
    EXPECT_DOUBLE_EQ(turtle.heading(), 180);
    turtle.forward(7);
    EXPECT_NEAR(turtle.x(), -7, 1e-12);
}

TEST(Turtle, PenDecidesWhetherMovesLeaveLines)
{
    TurtleScreen screen(980, 700, PAPER);
    Turtle turtle(screen);
    turtle.pen_up();
    turtle.go_to(10, 10);
    turtle.pen_down();
    turtle.set_pen_size(5);
    turtle.set_pen_colour(RED);
    turtle.go_to(20, 10);

    const auto lines = shapes_of<LineShape>(screen.display_list());
    // One line only: the move to (10, 10) was made with the pen up. The assertion also stops the
    // test before lines[0] is read from an empty list.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].from, (Point{10, 10}));
    EXPECT_EQ(lines[0].to, (Point{20, 10}));
    EXPECT_EQ(lines[0].width, 5);
    EXPECT_EQ(lines[0].colour, RED);
}

struct CircleCase {
    double heading;
    Point centre;
};

class TurtleCircle : public ::testing::TestWithParam<CircleCase> {};

// The centre is the position plus the radius along heading + 90. From (10, 20) with radius 30,
// heading 0 puts it above at (10, 50), and heading 90 puts it to the west at (-20, 20).
TEST_P(TurtleCircle, CentreLiesRadiusToTheLeftAndTurtleEndsWhereItStarted)
{
    TurtleScreen screen(980, 700, PAPER);
    Turtle turtle(screen);
    turtle.pen_up();
    turtle.go_to(10, 20);
    turtle.pen_down();
    turtle.set_heading(GetParam().heading);
    turtle.circle(30);

    const auto circles = shapes_of<CircleShape>(screen.display_list());
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_NEAR(circles[0].centre.x, GetParam().centre.x, 1e-9);
    EXPECT_NEAR(circles[0].centre.y, GetParam().centre.y, 1e-9);
    EXPECT_EQ(circles[0].radius, 30);
    // Exact equality: drawing a circle must not leave even a rounding error in the position or
    // heading.
    EXPECT_EQ(turtle.position(), (Point{10, 20}));
    EXPECT_EQ(turtle.heading(), GetParam().heading);
}

INSTANTIATE_TEST_SUITE_P(Headings, TurtleCircle,
                         ::testing::Values(CircleCase{0, {10, 50}}, CircleCase{90, {-20, 20}},
                                           CircleCase{180, {10, -10}}, CircleCase{270, {40, 20}}),
                         [](const auto& info) { return heading_name(info.param.heading); });

TEST(Turtle, CircleWithPenUpDrawsNothing)
{
    TurtleScreen screen(980, 700, PAPER);
    Turtle turtle(screen);
    turtle.pen_up();
    turtle.circle(30);
    EXPECT_TRUE(screen.display_list().empty());
}

TEST(Turtle, DotDrawsWithPenUpAndLeavesPenColourAlone)
{
    TurtleScreen screen(980, 700, PAPER);
    Turtle turtle(screen);
    turtle.set_pen_colour(RED);
    turtle.pen_up();
    turtle.go_to(-100, 50);
    turtle.dot(20, BLUE);

    const auto dots = shapes_of<DotShape>(screen.display_list());
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_EQ(dots[0].centre, (Point{-100, 50}));
    EXPECT_EQ(dots[0].diameter, 20);
    EXPECT_EQ(dots[0].colour, BLUE);
    EXPECT_EQ(turtle.pen_colour(), RED);
}

TEST(TurtleScreen, OriginIsTheCentreAndYGrowsUpward)
{
    TurtleScreen screen(980, 700, PAPER);
    Turtle turtle(screen);
    turtle.pen_up();
    turtle.go_to(200, 100);
    turtle.dot(10, RED);
    // 490 + 200 = 690 across and 350 - 100 = 250 down. The next check looks at the mirrored row,
    // 350 + 100 = 450, which would be red if y grew downward.
    EXPECT_EQ(screen.raster().pixelColor(690, 250), QColor(200, 0, 0));
    EXPECT_EQ(screen.raster().pixelColor(690, 450), QColor(255, 250, 240));
}

TEST(TurtleScreen, WithAutoRefreshOffDrawingWaitsForUpdate)
{
    TurtleScreen screen(980, 700, PAPER);
    screen.set_auto_refresh(false);
    Turtle turtle(screen);
    turtle.dot(10, RED);
    EXPECT_EQ(pixel_at_frame_point(screen, {0, 0}), QColor(255, 250, 240));
    screen.update();
    EXPECT_EQ(pixel_at_frame_point(screen, {0, 0}), QColor(200, 0, 0));
}

TEST(TurtleScreen, UpdateReportsOnlyWhatIsNewSinceThePreviousOne)
{
    TurtleScreen screen(980, 700, PAPER);
    screen.set_auto_refresh(false);
    std::vector<QRect> reported;
    screen.set_update_listener([&](const QRect& changed) { reported.push_back(changed); });
    Turtle turtle(screen);
    // With the pen down, the move between the dots would draw a line and stretch the second
    // rectangle across the picture.
    turtle.pen_up();
    turtle.go_to(-400, 300);
    turtle.dot(10, RED);
    screen.update();
    turtle.go_to(400, -300);
    turtle.dot(10, BLUE);
    screen.update();
    screen.update();

    ASSERT_EQ(reported.size(), 3u);
    // The first dot's centre (-400, 300) is pixel (90, 50); the second's, (400, -300), is (890,
    // 650).
    EXPECT_TRUE(reported[0].contains(90, 50));
    EXPECT_FALSE(reported[1].contains(90, 50));
    EXPECT_TRUE(reported[1].contains(890, 650));
    // The dot is 10 across, so this leaves room for a margin, while a rectangle covering both dots
    // would be at least 800 wide.
    EXPECT_LT(reported[1].width(), 20);
    // An update with nothing new still calls the listener, with an empty rectangle.
    EXPECT_TRUE(reported[2].isEmpty());
}

TEST(TurtleScreen, NewBackgroundLiesUnderWhatWasDrawn)
{
    TurtleScreen screen(980, 700, PAPER);
    Turtle turtle(screen);
    turtle.dot(10, RED);
    screen.set_background(BLUE);
    // The dot was drawn before the background changed, so the new colour must replace the paper
    // around it without covering it.
    EXPECT_EQ(pixel_at_frame_point(screen, {0, 0}), QColor(200, 0, 0));
    EXPECT_EQ(pixel_at_frame_point(screen, {100, 0}), QColor(0, 0, 200));
}

// The raster is filled when first drawn on or looked at, with the background
// chosen by then; choosing the same background again fills nothing.
TEST(TurtleScreen, RasterIsTheBackgroundUntilTheFirstDrawing)
{
    TurtleScreen screen(980, 700, PAPER);
    screen.set_background(PAPER);
    EXPECT_TRUE(screen.shows_background_only());
    screen.set_auto_refresh(false);
    screen.set_background(BLUE);
    // Reading this pixel is itself what fills the raster, so the check below must come after it.
    EXPECT_EQ(pixel_at_frame_point(screen, {-480, 340}), QColor(0, 0, 200));
    EXPECT_FALSE(screen.shows_background_only());

    TurtleScreen drawn_on(980, 700, PAPER);
    Turtle(drawn_on).dot(10, RED);
    // Checked before any pixel is read, since looking at the raster would also end the
    // background-only state and hide whether drawing did.
    EXPECT_FALSE(drawn_on.shows_background_only());
    EXPECT_EQ(pixel_at_frame_point(drawn_on, {0, 0}), QColor(200, 0, 0));
    EXPECT_EQ(pixel_at_frame_point(drawn_on, {100, 0}), QColor(PAPER.red, PAPER.green, PAPER.blue));
}

TEST(TurtleScreen, RasterFollowsDevicePixelRatio)
{
    TurtleScreen screen(980, 700, PAPER, 2.0);
    EXPECT_EQ(screen.raster().size(), QSize(1960, 1400));
    Turtle turtle(screen);
    turtle.pen_up();
    turtle.go_to(200, 100);
    turtle.dot(10, RED);
    // Twice the pixel (690, 250) that the same dot has at ratio 1; turtle coordinates do not
    // change with the ratio.
    EXPECT_EQ(screen.raster().pixelColor(1380, 500), QColor(200, 0, 0));
}

// A print-size raster given many shapes at once is drawn in bands of rows at
// the same time; it must come out as one drawn a few shapes at a time.
TEST(TurtleScreen, RasterDrawnInBandsEqualsOneDrawnALittleAtATime)
{
    // A fixed seed makes the random drawing, and so any failure, repeatable.
    seed_random(7);
    TurtleScreen little_by_little(980, 700, PAPER, 3.0);
    find_style(RANDOM_WALK_ART)->draw(little_by_little, {{200, 0, 0}, {0, 90, 200}}, "A4");
    find_style(CIRCLE_ART)->draw(little_by_little, {{30, 160, 60}, {20, 20, 20}}, "5");
    TurtleScreen at_once(980, 700, PAPER, 3.0);
    // Must be off before the shapes are added, so that they all wait for the single update below.
    // The shapes are copied from the first screen's list, not drawn anew, so both rasters show the
    // same random choices.
    at_once.set_auto_refresh(false);
    for (const Shape& shape : little_by_little.display_list()) at_once.add(shape);
    at_once.update();
    EXPECT_EQ(at_once.raster(), little_by_little.raster());
}

}  // namespace
}  // namespace quillory
