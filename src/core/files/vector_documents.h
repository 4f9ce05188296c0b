#pragma once

#include <QByteArray>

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

// The same as a one-page vector PDF of width × height points (circles as
// Bézier curves, as PDF has no others); a `recipe` goes into its XMP
// metadata stream (see recipe_embedding.h). `title` (UTF-8, a file name as a
// rule) names the picture in the document information, beside the program
// and its version; an empty one leaves the title out.
[[nodiscard]] QByteArray pdf_document(const TurtleScreen& screen, std::string_view recipe = {},
                                      std::string_view title = {});

}  // namespace quillory
