#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/app_constants.h"
#include "base/colour.h"
#include "drawing/turtle_screen.h"

namespace quillory {

// Everything a picture is made of: drawing it again from its recipe gives
// the same display list, shape for shape.
struct Recipe {
    std::string style;      // a style's name, "Dot Art"
    std::string parameter;  // one of its parameter choices, "100"
    // The process-wide generator's start seed and how many of its outputs
    // were used before the drawing began (at most MAX_REPLAY_POSITION).
    std::uint64_t seed = 0;
    std::uint64_t position = 0;
    Palette palette;
    int width = CANVAS_WIDTH;
    int height = CANVAS_HEIGHT;
    std::string version = QUILLORY_VERSION;  // of the program that drew it

    friend bool operator==(const Recipe&, const Recipe&) = default;
};

// The furthest position a replay reaches, so that no recipe from outside can
// make one take longer than about a second: the generator has no jump ahead
// and discards outputs one block at a time (6-10 ns each, 0.85 s for this
// bound measured on a busy machine; 2^53 would take years). The largest
// drawing, an A2 walk, uses some 238,000 outputs, so a session reaches the
// bound after some 560 of them, or many thousands of the other styles.
inline constexpr std::uint64_t MAX_REPLAY_POSITION = std::uint64_t{1} << 27;

// The longest recipe line read: real ones are a few hundred bytes (a palette
// of 100 colours adds 1,000), so a longer one is refused before it is parsed.
inline constexpr std::size_t MAX_RECIPE_BYTES = 64 * 1024;

// What RecipeError says of a file that holds no recipe at all, of one
// whose recipe is longer than MAX_RECIPE_BYTES, and of an SVG or XMP
// packet whose elements nest deeper than MAX_XML_DEPTH (xml_reader.h).
inline constexpr const char* NO_RECIPE = "Tiedostossa ei ole Quillory-reseptiä.";
inline constexpr const char* RECIPE_TOO_LONG =
    "Resepti ei kelpaa: se on yli 65 536 tavua pitkä, paljon pidempi kuin mikään oikea resepti.";
inline constexpr const char* XML_TOO_DEEP =
    "Reseptiä ei voitu lukea: tiedoston XML-elementtejä on sisäkkäin yli 256 tasoa, paljon "
    "enemmän kuin missään oikeassa tiedostossa.";

// A recipe that cannot be used; what() says why, in Finnish.
class RecipeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The recipe of a drawing about to start now with the process-wide generator.
[[nodiscard]] Recipe recipe_for_next_drawing(std::string style, std::string parameter,
                                             Palette palette);

// The recipe as one line of JSON, keys in a fixed order:
// {"quillory":1,"style":"Dot Art","parameter":"100","seed":"0x…","position":0,
//  "palette":["#rrggbb",…],"canvas":[980,700],"version":"0.1.0"}
// The seed is a hexadecimal text, since JSON readers keep only 53 bits of a number.
[[nodiscard]] std::string recipe_json(const Recipe& recipe);

// Reads recipe_json's line back. Throws RecipeError when the text is no such
// line (naming a control character in it, a NUL byte in a key), or names an
// unknown style, a parameter the style does not offer, a palette that is
// empty, too long or not of "#rrggbb" codes, another canvas, or a position
// beyond MAX_REPLAY_POSITION.
[[nodiscard]] Recipe parse_recipe(std::string_view json);

// Draws the recipe's picture on `screen` (of the recipe's canvas size) with a
// generator of its own started at the recipe's seed and position; the
// process-wide generator does not move. Throws RecipeError for a position
// beyond MAX_REPLAY_POSITION.
void draw_recipe(TurtleScreen& screen, const Recipe& recipe);

}  // namespace quillory
