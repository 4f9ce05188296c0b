/*
 * Draws dot pictures on a TurtleScreen and reads the shapes back from its display list to check
 * grid, dot size, colours and updates. The art takes its dot count in the constructor, as a number
 * or as text, and a text that is no valid count has to fail there, before anything can be drawn.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "drawing/dot_art.h"
#include "drawing/random.h"
#include "test_support.h"

namespace quillory {
namespace {

using testing::shapes_of;

constexpr Rgb PAPER{255, 250, 240};
const Palette THREE_COLOURS{{10, 20, 30}, {200, 100, 50}, {0, 255, 0}};

// dot_count is what is asked for, dots what is drawn: the largest full square that fits, so 10
// gives 9 dots in a grid of 3 by 3.
struct GridCase {
    int dot_count;
    std::size_t dots;
    int grid;
    double diameter;
};

class DotGrid : public ::testing::TestWithParam<GridCase> {};

TEST_P(DotGrid, DrawsCentredSquareGridRowsFromTheBottom)
{
    const GridCase expected = GetParam();
    TurtleScreen screen(980, 700, PAPER);
    int updates = 0;
    screen.set_update_listener([&](const QRect&) { ++updates; });
    DotQuillory art(screen, 980, 700, THREE_COLOURS, std::to_string(expected.dot_count));
    art.create_dot_art();

    const auto dots = shapes_of<DotShape>(screen.display_list());
    EXPECT_EQ(screen.display_list().size(), expected.dots);  // dots only, no lines
    EXPECT_EQ(updates, 1);
    // Zero dots still have to give one update, but front() and back() below need at least one
    // shape.
    if (dots.empty()) return;
    // The grid spans -290 to 290. With 3 dots a side the step is 580 / 2 = 290, giving -290, 0 and
    // 290. A single dot sits at the origin, and the condition keeps its case from dividing by
    // zero.
    const double spacing = expected.grid > 1 ? 580.0 / (expected.grid - 1) : 0;
    const double start = expected.grid > 1 ? -290 : 0;
    EXPECT_NEAR(dots.front().centre.x, start, 1e-9);
    EXPECT_NEAR(dots.front().centre.y, start, 1e-9);
    EXPECT_NEAR(dots.back().centre.x, -start, 1e-9);
    EXPECT_NEAR(dots.back().centre.y, -start, 1e-9);
    if (expected.grid > 1) {
        EXPECT_NEAR(dots[1].centre.x, start + spacing, 1e-9);  // along the row first
        EXPECT_NEAR(dots[1].centre.y, start, 1e-9);
    }
    for (const DotShape& dot : dots) {
        EXPECT_EQ(dot.diameter, expected.diameter);
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, DotGrid,
                         ::testing::Values(GridCase{0, 0, 0, 0}, GridCase{1, 1, 1, 30},
                                           GridCase{4, 4, 2, 30}, GridCase{10, 9, 3, 30},
                                           GridCase{100, 100, 10, 29}, GridCase{225, 225, 15, 18},
                                           GridCase{400, 400, 20, 13}),
                         [](const auto& info) {
                             return std::to_string(info.param.dot_count) + "_dots";
                         });

TEST(DotArt, EveryDotTakesItsColourFromThePalette)
{
    // With a fixed seed the outcome is repeatable; the equality below needs each of the three
    // colours to turn up among the 400 dots.
    seed_random(7);
    TurtleScreen screen(980, 700, PAPER);
    DotQuillory(screen, 980, 700, THREE_COLOURS, 400).create_dot_art();
    std::set<Rgb> used;
    for (const DotShape& dot : shapes_of<DotShape>(screen.display_list())) used.insert(dot.colour);
    EXPECT_EQ(used, std::set<Rgb>(THREE_COLOURS.begin(), THREE_COLOURS.end()));
}

TEST(DotArt, CountThatIsNoIntegerFailsInTheConstructor)
{
    TurtleScreen screen(980, 700, PAPER);
    EXPECT_THROW(DotQuillory(screen, 980, 700, THREE_COLOURS, ""), std::invalid_argument);
    // "10.5" starts with a valid number and "-4" is an integer, yet both must be refused: the
    // whole text has to be a count.
    for (const char* text : {"abc", "10.5", "-4"}) {
        try {
            DotQuillory(screen, 980, 700, THREE_COLOURS, text);
            ADD_FAILURE() << "accepted " << text;
        } catch (const std::invalid_argument& error) {
            // The description names the text, so that the user sees what was wrong.
            EXPECT_NE(std::string(error.what()).find(text), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace quillory
