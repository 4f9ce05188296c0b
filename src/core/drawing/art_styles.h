#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "base/colour.h"
#include "drawing/turtle_screen.h"

namespace quillory {

// The style names, as shown and as art_var holds them.
inline constexpr std::string_view DOT_ART = "Dot Art";
inline constexpr std::string_view RANDOM_WALK_ART = "Random Walk Art";
inline constexpr std::string_view CIRCLE_ART = "Circle Art";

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

// One art style: its name, its one parameter and how it draws. Adding a
// style means one row in art_styles() and one generator: the window's
// choices, settings panel and parameter setting and the recipes follow the
// table.
struct ArtStyle {
    std::string_view name;             // as shown and as art_var holds it
    std::string_view parameter_label;  // the settings panel's label for the parameter
    std::span<const std::string_view> parameter_choices;  // in the order they are listed
    std::string_view default_parameter;                   // one of parameter_choices
    // Draws a picture on a screen of CANVAS_WIDTH × CANVAS_HEIGHT with the
    // parameter's text. Throws std::exception on failure, a text that is no
    // valid parameter among them.
    void (*draw)(TurtleScreen& screen, const Palette& rgb_colors, std::string_view parameter);
};

// Every style, in the order the style choice lists them.
std::span<const ArtStyle> art_styles();

// The style whose name equals `name` exactly, or nullptr when there is none.
[[nodiscard]] const ArtStyle* find_style(std::string_view name);

// While it lives, art_styles() gives `table` instead of the program's own
// styles: how tests show that one more row is all a new style needs.
class StyleTableForTests {
public:
    explicit StyleTableForTests(std::span<const ArtStyle> table);
    ~StyleTableForTests();
    StyleTableForTests(const StyleTableForTests&) = delete;
    StyleTableForTests& operator=(const StyleTableForTests&) = delete;

private:
    std::span<const ArtStyle> previous_;
};

}  // namespace quillory
