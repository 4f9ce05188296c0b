/*
 * Checks the rules by which a palette stays whole while a flag for each colour tells whether it is
 * in use. The flags change in three ways: toggling one colour, leaving out those hard to see on a
 * background, and rebuilding the choice from the colours a drawing used. The first two must leave
 * at least one colour in use. The toggle steps share one selection and depend on their order,
 * while the rows of the other tables each build their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/app_constants.h"
#include "palette/palette_selection.h"

namespace quillory {
namespace {

constexpr Rgb NEAR_WHITE{0xf6, 0xff, 0xff};  // 0.021 from the canvas in Oklab
constexpr Rgb PALE_GREY{0xee, 0xee, 0xee};   // 0.040
// The limit for being hard to see falls between the pale grey and this one, so changing these
// values or the canvas colour can upset the expected counts.
constexpr Rgb LIGHT_GREY{0xe0, 0xe0, 0xe0};  // 0.081: seen well enough
constexpr Rgb NAVY{0x12, 0x34, 0x56};
constexpr Rgb RED{0xd0, 0x20, 0x20};

using Toggle = PaletteSelection::Toggle;

TEST(PaletteSelection, TogglesColoursButKeepsTheLastInUse)
{
    PaletteSelection selection(Palette{NAVY, RED, LIGHT_GREY});
    // Colour 2 is refused while it is alone in use, and the same toggle succeeds once colour 1 is
    // back.
    const struct {
        std::size_t index;
        Toggle result;
        std::vector<bool> in_use;
    } steps[] = {
        {1, Toggle::LEFT_OUT, {true, false, true}},   {0, Toggle::LEFT_OUT, {false, false, true}},
        {2, Toggle::LAST_KEPT, {false, false, true}}, {1, Toggle::TAKEN_BACK, {false, true, true}},
        {2, Toggle::LEFT_OUT, {false, true, false}},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(selection.toggle(step.index), step.result) << "colour " << step.index;
        EXPECT_EQ(selection.in_use(), step.in_use) << "after colour " << step.index;
    }
    EXPECT_EQ(selection.colours_in_use(), Palette{RED});
    EXPECT_EQ(selection.colours(), (Palette{NAVY, RED, LIGHT_GREY}));
    selection.take_all_back();
    EXPECT_EQ(selection.count_in_use(), 3U);
}

// The result counts the colours newly left out, so a second call gives 0, even where a hard-to-see
// colour was kept as the last.
TEST(PaletteSelection, LeavesOutTheColoursHardToSeeOnTheBackground)
{
    const struct {
        std::string name;
        Palette palette;
        std::size_t left_out;
        Palette in_use;
    } cases[] = {
        {"near whites among others",
         {NEAR_WHITE, NAVY, PALE_GREY, LIGHT_GREY},
         2,
         {NAVY, LIGHT_GREY}},
        {"none near", {NAVY, RED, LIGHT_GREY}, 0, {NAVY, RED, LIGHT_GREY}},
        {"all near: the first stays", {PALE_GREY, NEAR_WHITE}, 1, {PALE_GREY}},
    };
    for (const auto& [name, palette, left_out, in_use] : cases) {
        PaletteSelection selection(palette);
        EXPECT_EQ(selection.leave_out_hard_to_see_on(CANVAS_BG), left_out) << name;
        EXPECT_EQ(selection.colours_in_use(), in_use) << name;
        EXPECT_EQ(selection.leave_out_hard_to_see_on(CANVAS_BG), 0U) << name << ", again";
    }
}

// When the used colours appear in the whole palette in the same order, the whole is kept and the
// rest flagged off. Otherwise, as with pale grey before red, the used colours become the palette
// themselves, all in use.
TEST(PaletteSelection, UsingOnlySomeColoursLeavesTheOthersOutWhereItCan)
{
    const Palette whole{NAVY, RED, LIGHT_GREY, PALE_GREY};
    const struct {
        std::string name;
        Palette used;
        Palette colours;
        std::vector<bool> in_use;
    } cases[] = {
        {"some, in order", {RED, PALE_GREY}, whole, {false, true, false, true}},
        {"all", whole, whole, {true, true, true, true}},
        {"out of order", {PALE_GREY, RED}, {PALE_GREY, RED}, {true, true}},
        {"another colour", {RED, NEAR_WHITE}, {RED, NEAR_WHITE}, {true, true}},
        {"nothing", {}, {}, {}},
    };
    for (const auto& [name, used, colours, in_use] : cases) {
        const PaletteSelection selection = PaletteSelection::using_only(whole, used);
        EXPECT_EQ(selection.colours(), colours) << name;
        EXPECT_EQ(selection.in_use(), in_use) << name;
        EXPECT_EQ(selection.colours_in_use(), used) << name;
    }
}

}  // namespace
}  // namespace quillory
