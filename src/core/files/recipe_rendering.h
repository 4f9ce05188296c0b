#pragma once

#include <QByteArray>

#include <optional>
#include <string_view>

#include "drawing/turtle_screen.h"
#include "files/banded_png.h"
#include "recipe/recipe.h"

namespace quillory {

// The files a recipe can be drawn into.
enum class PictureFormat { SVG, PDF, PNG, POSTSCRIPT };

// The format a file name asks for by its suffix (".svg", ".pdf", ".png",
// ".ps", in any case), or nothing.
[[nodiscard]] std::optional<PictureFormat> picture_format_for(std::string_view file_name);

// Draws the recipe again and returns the file's bytes, the recipe inside:
// PostScript identical to the exported file, PNG at `scale` × the frame's
// pixels (declaring 72 × scale dpi, so that it prints at the same size),
// drawn a band at a time on each of the machine's cores (see drawing_png).
// A PDF is titled `title` (UTF-8: the output's file name), or without one by
// the style and the local time. Leaves the process-wide generator where it
// was (see draw_recipe).
[[nodiscard]] QByteArray render_recipe(const Recipe& recipe, PictureFormat format, int scale = 1,
                                       std::string_view title = {});

// The drawing as a PNG at `scale` × its pixels, declaring 72 × scale dpi
// and holding `recipe` (one line of JSON, or nothing), drawn and deflated a
// band of rows at a time as `banding` says: memory stays at a band for each
// thread and the compressed file whatever the scale, some 16 MB a thread at
// 16 ×, where the whole raster would be 700 MB. Throws as banded_png does.
[[nodiscard]] QByteArray drawing_png(const TurtleScreen& drawn, int scale, std::string_view recipe,
                                     Banding banding);

}  // namespace quillory
