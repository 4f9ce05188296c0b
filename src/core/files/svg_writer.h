#pragma once

#include <string>
#include <string_view>

#include "drawing/turtle_screen.h"

namespace quillory {

// The screen's whole frame as an SVG document of width × height pixels: the
// background, then every line, dot and circle of the display list in drawing
// order (true circles, round line ends; each shape's paint in presentation
// attributes of its own, no style sheet), clipped to the frame. A `recipe`
// goes into its metadata element (see recipe_embedding.h).
[[nodiscard]] std::string svg_document(const TurtleScreen& screen, std::string_view recipe = {});

}  // namespace quillory
