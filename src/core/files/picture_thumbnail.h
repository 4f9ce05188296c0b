#pragma once

#include <QImage>

#include <span>

#include "drawing/display_list.h"
#include "recipe/recipe.h"

namespace quillory {

// The width of a gallery thumbnail in pixels: a fifth of the frame, so that
// the frame's 980 × 700 becomes 196 × 140.
inline constexpr int THUMBNAIL_WIDTH = CANVAS_WIDTH / 5;

// `shapes`, drawn in a frame_width × frame_height frame, rasterised on the
// canvas's background into an opaque image `width` pixels wide (its height in
// the frame's proportion).
[[nodiscard]] QImage thumbnail_of_shapes(const DisplayList& shapes, int frame_width,
                                         int frame_height, int width);

// The recipe's picture drawn again and rasterised `width` pixels wide; the
// process-wide generator does not move. Throws RecipeError when it cannot be drawn.
[[nodiscard]] QImage thumbnail_of_recipe(const Recipe& recipe, int width);

// An exported PNG file's own pixels scaled down smoothly to `width` pixels
// wide; a null image when the bytes are no PNG the toolkit can decode.
[[nodiscard]] QImage thumbnail_of_png(std::span<const unsigned char> png, int width);

}  // namespace quillory
