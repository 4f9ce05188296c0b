/*
 * Fits an image by width first, and by height only if that is too tall.
 */
#include "photo/photo.h"

#include <algorithm>

namespace quillory {

ImageSize preview_size(int width, int height)
{
    // Widened first because the product can overflow int; `width` must not be zero.
    const auto scaled = static_cast<long long>(height) * PREVIEW_WIDTH / width;
    if (scaled <= MAX_PREVIEW_HEIGHT) {
        return {PREVIEW_WIDTH, static_cast<int>(std::max(scaled, 1LL))};
    }
    // For 16 × 9996: 27840 / 9996, cut to 2.
    const auto narrowed = static_cast<long long>(width) * MAX_PREVIEW_HEIGHT / height;
    return {static_cast<int>(std::max(narrowed, 1LL)), MAX_PREVIEW_HEIGHT};
}

}  // namespace quillory
