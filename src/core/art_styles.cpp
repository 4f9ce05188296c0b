/*
 * Maps a style's name to the function that draws it. The adapters in STYLES share one signature:
 * each takes the parameter its style needs from StyleParameters and passes it to that style's
 * class. Callers find a row by name and call its draw pointer.
 */
#include "art_styles.h"

#include <algorithm>
#include <stdexcept>

#include "app_constants.h"
#include "circle_art.h"
#include "dot_art.h"
#include "random_walk_art.h"

namespace quillory {
namespace {

void draw_dot_art(TurtleScreen& screen, const Palette& rgb_colors,
                  const StyleParameters& parameters)
{
    DotQuillory(screen, CANVAS_WIDTH, CANVAS_HEIGHT, rgb_colors, parameters.dot_count)
        .create_dot_art();
}

void draw_random_walk_art(TurtleScreen& screen, const Palette& rgb_colors,
                          const StyleParameters& parameters)
{
    // An unknown key throws here, before any drawing; "A3" gives 54 turtles and 1300 steps.
    const CompositionSize& size = composition_size(parameters.composition_size);
    RandomWalkArt(screen, CANVAS_WIDTH, CANVAS_HEIGHT, size.turtles)
        .random_walk(size.steps, rgb_colors);
}

void draw_circle_art(TurtleScreen& screen, const Palette& rgb_colors,
                     const StyleParameters& parameters)
{
    CircleArt(screen, CANVAS_WIDTH, CANVAS_HEIGHT).draw_art(rgb_colors, parameters.circle_count);
}

// The lookups return references and a span into this table, so it needs static storage.
constexpr std::array<ArtStyle, 3> STYLES{{
    {DOT_ART, draw_dot_art},
    {RANDOM_WALK_ART, draw_random_walk_art},
    {CIRCLE_ART, draw_circle_art},  // also every name not listed above
}};

}  // namespace

const CompositionSize& composition_size(std::string_view key)
{
    const auto found = std::ranges::find(size_mapping, key, &CompositionSize::key);
    if (found == size_mapping.end()) {
        throw std::invalid_argument("Tuntematon komposition koko: \"" + std::string(key) + "\"");
    }
    return *found;
}

std::span<const ArtStyle> art_styles()
{
    return STYLES;
}

const ArtStyle& art_style_for(std::string_view art_name)
{
    const auto found = std::ranges::find(STYLES, art_name, &ArtStyle::name);
    // The match is case-sensitive: "dot art" finds no row and gets the last one.
    return found != STYLES.end() ? *found : STYLES.back();
}

}  // namespace quillory
