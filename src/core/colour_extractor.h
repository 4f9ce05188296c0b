#pragma once

#include <QImage>

#include <vector>

#include "colour.h"

namespace quillory {

// Up to `colour_count` distinct colours that together cover `image` best,
// most covering first: a weighted k-means in Oklab over a colour histogram
// (see cluster_colours).
// Fully transparent pixels are ignored, partly transparent ones count by their
// opacity. The same image always gives the same colours; fewer come back when
// the image holds fewer distinct colours.
[[nodiscard]] std::vector<Rgb> extract_colours(const QImage& image, int colour_count);

}  // namespace quillory
