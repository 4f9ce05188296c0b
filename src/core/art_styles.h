#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "colour.h"
#include "turtle_screen.h"

namespace quillory {

// The style names, as shown and as art_var holds them.
inline constexpr std::string_view DOT_ART = "Dot Art";
inline constexpr std::string_view RANDOM_WALK_ART = "Random Walk Art";
inline constexpr std::string_view CIRCLE_ART = "Circle Art";

// The parameter texts of the three styles, as the settings hold them.
struct StyleParameters {
    std::string dot_count;         // "100", "225" or "400"
    std::string composition_size;  // a key of size_mapping
    std::string circle_count;      // "5", "7", "10" or "14"
};

// A Random Walk Art composition size.
struct CompositionSize {
    std::string_view key;
    int steps;
    int turtles;
};

// The composition sizes, smallest first (the order the settings list them in).
inline constexpr std::array<CompositionSize, 3> size_mapping{{
    {"A4", 900, 42},
    {"A3", 1300, 54},
    {"A2", 1800, 66},
}};

// The row of size_mapping with `key`; throws std::invalid_argument for any other key.
const CompositionSize& composition_size(std::string_view key);

// One art style: its name as shown and how it draws a picture on a screen of
// CANVAS_WIDTH × CANVAS_HEIGHT. Drawing throws std::exception on failure.
struct ArtStyle {
    std::string_view name;
    void (*draw)(TurtleScreen& screen, const Palette& rgb_colors,
                 const StyleParameters& parameters);
};

// Every style, in the order the style choice lists them.
std::span<const ArtStyle> art_styles();

// The style whose name equals `art_name` exactly; any other name gives the last row.
const ArtStyle& art_style_for(std::string_view art_name);

}  // namespace quillory
