#pragma once

#include <vector>

#include "base/colour.h"
#include "photo/pixel_image.h"

namespace quillory {

// Up to `colour_count` distinct colours that together cover `image` (grey,
// RGB or RGBA) best,
// most covering first: a weighted k-means in Oklab over a colour histogram
// (see cluster_colours).
// Fully transparent pixels are ignored, partly transparent ones count by their
// opacity. The same image always gives the same colours; fewer come back when
// the image holds fewer distinct colours.
[[nodiscard]] std::vector<Rgb> extract_colours(const PixelImage& image, int colour_count);

}  // namespace quillory
