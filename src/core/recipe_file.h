#pragma once

#include <span>
#include <string>

namespace quillory {

// The recipe line a file holds: the text chunk of an exported PNG, the XMP
// packet of an exported JPEG, the header comment of an exported PostScript
// file, or the whole of a recipe file ("{…}"). Throws RecipeError when the
// file holds none. The line itself is checked by parse_recipe.
[[nodiscard]] std::string recipe_text_in(std::span<const unsigned char> file);

}  // namespace quillory
