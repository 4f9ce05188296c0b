#pragma once

#include <string>
#include <string_view>

#include "drawing/turtle_screen.h"

namespace quillory {

// The screen's whole frame as a one-page, DSC-conforming colour PostScript
// document (Level 2): a page of exactly width × height points, one point per
// pixel, with the background and every line, dot and circle of the display
// list as vectors, in drawing order. A `recipe` goes into the header
// comment that recipe_embedding.h describes.
[[nodiscard]] std::string postscript_document(const TurtleScreen& screen,
                                              std::string_view recipe = {});

}  // namespace quillory
