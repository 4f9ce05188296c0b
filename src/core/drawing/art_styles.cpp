/*
 * Joins each art style's name and choices to the function that draws it, so that callers can list
 * styles or find one by name and draw through the table. Choices travel as text keys; the drawing
 * functions pass them on or look them up. Lookups read current_table, which StyleTableForTests
 * swaps for its lifetime.
 */
#include "drawing/art_styles.h"

#include <algorithm>
#include <stdexcept>

#include "base/app_constants.h"
#include "drawing/circle_art.h"
#include "drawing/dot_art.h"
#include "drawing/random_walk_art.h"

namespace quillory {
namespace {

constexpr std::array<std::string_view, 3> DOT_COUNTS{"100", "225", "400"};
// Built at compile time from size_mapping, so the sizes offered are the very keys
// composition_size() finds, in the same order.
constexpr std::array<std::string_view, size_mapping.size()> COMPOSITION_SIZES = [] {
    std::array<std::string_view, size_mapping.size()> keys{};
    std::ranges::transform(size_mapping, keys.begin(), &CompositionSize::key);
    return keys;
}();
constexpr std::array<std::string_view, 4> CIRCLE_GROUP_COUNTS{"5", "7", "10", "14"};

void draw_dot_art(TurtleScreen& screen, const Palette& rgb_colors, std::string_view dot_count)
{
    DotQuillory(screen, CANVAS_WIDTH, CANVAS_HEIGHT, rgb_colors, dot_count).create_dot_art();
}

void draw_random_walk_art(TurtleScreen& screen, const Palette& rgb_colors,
                          std::string_view composition)
{
    // Looked up before the art is made: an unknown key throws with nothing drawn.
    const CompositionSize& size = composition_size(composition);
    RandomWalkArt(screen, CANVAS_WIDTH, CANVAS_HEIGHT, size.turtles)
        .random_walk(size.steps, rgb_colors);
}

void draw_circle_art(TurtleScreen& screen, const Palette& rgb_colors, std::string_view group_count)
{
    CircleArt(screen, CANVAS_WIDTH, CANVAS_HEIGHT).draw_art(rgb_colors, group_count);
}

// The drawing functions share one signature, which lets a row hold any of them.
constexpr std::array<ArtStyle, 3> STYLES{{
    {DOT_ART, "Pisteiden määrä", DOT_COUNTS, "100", draw_dot_art},
    {RANDOM_WALK_ART, "Komposition koko", COMPOSITION_SIZES, "A3", draw_random_walk_art},
    {CIRCLE_ART, "Ympyräryhmien määrä", CIRCLE_GROUP_COUNTS, "7", draw_circle_art},
}};

// What art_styles() gives: the styles above, unless a test put its own table in.
std::span<const ArtStyle> current_table = STYLES;

}  // namespace

const CompositionSize& composition_size(std::string_view key)
{
    // Keys must match exactly, including case.
    const auto found = std::ranges::find(size_mapping, key, &CompositionSize::key);
    if (found == size_mapping.end()) {
        throw std::invalid_argument("Tuntematon komposition koko: \"" + std::string(key) + "\"");
    }
    return *found;
}

std::span<const ArtStyle> art_styles()
{
    return current_table;
}

// Unlike composition_size(), an unknown name is no error here but gives nullptr. The pointer leads
// into the current table and lasts only as long as that table does.
const ArtStyle* find_style(std::string_view name)
{
    const auto found = std::ranges::find(current_table, name, &ArtStyle::name);
    return found != current_table.end() ? &*found : nullptr;
}

// Only a span is kept, so the given table must outlive this object. Saving the previous one lets
// nested replacements undo themselves in reverse order.
StyleTableForTests::StyleTableForTests(std::span<const ArtStyle> table) : previous_(current_table)
{
    current_table = table;
}

StyleTableForTests::~StyleTableForTests()
{
    current_table = previous_;
}

}  // namespace quillory
