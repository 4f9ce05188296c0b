#pragma once

#include <string>
#include <string_view>

#include "turtle_screen.h"

namespace quillory {

// The screen's whole frame as a one-page, DSC-conforming colour PostScript
// document (Level 2): a page of exactly width × height points, one point per
// pixel, with the background and every line, dot and circle of the display
// list as vectors, in drawing order. A `recipe` goes into the header as the
// comment "%%QuilloryRecipe:", continued on "%%+" lines to keep every line
// within DSC's 255 characters.
[[nodiscard]] std::string postscript_document(const TurtleScreen& screen,
                                              std::string_view recipe = {});

inline constexpr std::string_view POSTSCRIPT_RECIPE_COMMENT = "%%QuilloryRecipe: ";
inline constexpr std::string_view POSTSCRIPT_CONTINUATION = "%%+ ";

}  // namespace quillory
