#pragma once

#include <QByteArray>

#include <string_view>

#include "drawing/turtle_screen.h"

namespace quillory {

// The screen's whole frame as a one-page vector PDF of width × height
// points: the background, then every line, dot and circle of the display
// list in drawing order (circles as Bézier curves, as PDF has no others),
// clipped to the frame. A `recipe` goes into its XMP metadata stream (see
// recipe_embedding.h). `title` (UTF-8, a file name as a rule) names the
// picture in the document information, beside the program and its version;
// an empty one leaves the title out.
[[nodiscard]] QByteArray pdf_document(const TurtleScreen& screen, std::string_view recipe = {},
                                      std::string_view title = {});

}  // namespace quillory
