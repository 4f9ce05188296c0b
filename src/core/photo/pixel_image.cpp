#include "photo/pixel_image.h"

#include <algorithm>
#include <cstring>

namespace quillory {

PixelImage::PixelImage(int width, int height, int channels)
    : width_(width),
      height_(height),
      channels_(channels),
      bytes_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
             static_cast<std::size_t>(channels))
{
}

void PixelImage::cut_to(ImageSize size)
{
    const int width = std::min(width_, size.width);
    const int height = std::min(height_, size.height);
    if (width == width_ && height == height_) return;
    const std::size_t kept_line = static_cast<std::size_t>(width) * channels_;
    // Each row moves toward the start, never past a row still to be moved.
    for (int y = 1; y < height && width < width_; ++y) {
        std::memmove(bytes_.data() + kept_line * y, row(y), kept_line);
    }
    width_ = width;
    height_ = height;
    bytes_.resize(kept_line * static_cast<std::size_t>(height));
}

}  // namespace quillory
