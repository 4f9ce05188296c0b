/*
 * Tests two rules that work on plain values: how extracted colours become a palette, and how an
 * image's size becomes its preview's. Each table row holds an input and the exact result expected,
 * which a parameterised test compares as a whole. No image is decoded here, so a failure points at
 * the rule itself.
 */
#include <gtest/gtest.h>

#include <vector>

#include "palette/palette.h"
#include "photo/photo.h"
#include "test_support.h"

namespace quillory {
namespace {

struct PaletteCase {
    const char* name;
    std::vector<Rgb> extracted;
    Palette expected;
};

class PaletteRules : public ::testing::TestWithParam<PaletteCase> {};

TEST_P(PaletteRules, KeepsDistinctColoursInFirstMetOrder)
{
    EXPECT_EQ(palette_from_colours(GetParam().extracted), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PaletteRules,
    ::testing::Values(
        PaletteCase{"nothing", {}, {}},
        PaletteCase{"white passes", {{255, 255, 255}, {0, 0, 0}}, {{255, 255, 255}, {0, 0, 0}}},
        PaletteCase{"duplicates once, order kept",
                    {{9, 8, 7}, {1, 2, 3}, {9, 8, 7}, {4, 5, 6}, {1, 2, 3}},
                    {{9, 8, 7}, {1, 2, 3}, {4, 5, 6}}},
        PaletteCase{"all equal", {{5, 5, 5}, {5, 5, 5}, {5, 5, 5}}, {{5, 5, 5}}},
        PaletteCase{"same sum, other colour", {{1, 2, 3}, {3, 2, 1}}, {{1, 2, 3}, {3, 2, 1}}}),
    testing::CaseName());

TEST(PaletteRules, StopsAtTheCapOf100)
{
    std::vector<Rgb> many;
    for (int index = 0; index < 150; ++index) {
        // Indices up to 149 fit in a byte without wrapping, so the 150 colours all differ and no
        // duplicate can shorten the palette before the cap does.
        many.push_back({static_cast<std::uint8_t>(index), 0, 0});
    }
    const Palette palette = palette_from_colours(many);
    ASSERT_EQ(palette.size(), 100u);
    // Red 99 is the hundredth colour met: the cap keeps the earliest colours and drops the later
    // ones.
    EXPECT_EQ(palette.back(), (Rgb{99, 0, 0}));
}

struct PreviewCase {
    ImageSize image;
    ImageSize preview;
};

class PreviewSize : public ::testing::TestWithParam<PreviewCase> {};

TEST_P(PreviewSize, Is290WideWithTheHeightCutTowardZeroButNeverASliver)
{
    const ImageSize image = GetParam().image;
    EXPECT_EQ(preview_size(image.width, image.height), GetParam().preview);
}

// At 1000 × 333 the height is 333 · 290 / 1000 = 96.57, cut to 96; at 4000 × 10 it is 0.725,
// raised to 1. At 100 × 1000 it would be 2900, so the height stops at 1740 and the width shrinks
// to 174 instead.
INSTANTIATE_TEST_SUITE_P(
    Sizes, PreviewSize,
    ::testing::Values(PreviewCase{{580, 400}, {290, 200}}, PreviewCase{{1000, 333}, {290, 96}},
                      PreviewCase{{290, 100}, {290, 100}}, PreviewCase{{1, 1}, {290, 290}},
                      PreviewCase{{4000, 10}, {290, 1}}, PreviewCase{{60000, 60000}, {290, 290}},
                      PreviewCase{{200, 400}, {290, 580}}, PreviewCase{{1080, 2400}, {290, 644}},
                      PreviewCase{{290, 1740}, {290, 1740}}, PreviewCase{{100, 1000}, {174, 1740}},
                      PreviewCase{{16, 9996}, {2, 1740}}),
    [](const auto& info) {
        return std::to_string(info.param.image.width) + "x" +
               std::to_string(info.param.image.height);
    });

}  // namespace
}  // namespace quillory
