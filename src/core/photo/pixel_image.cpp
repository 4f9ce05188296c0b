#include "photo/pixel_image.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "base/huge_page_block.h"

namespace quillory {
namespace {

// From this size on an image's bytes go into huge pages: a quarter of one is worth clearing.
constexpr std::size_t HUGE_FROM = std::size_t{512} << 10;

}  // namespace

std::uint8_t* PixelImage::allocate_bytes(std::size_t count)
{
    if (count >= HUGE_FROM) return map_huge_pages(count);
    return std::allocator<std::uint8_t>().allocate(count);
}

void PixelImage::free_bytes(std::uint8_t* bytes, std::size_t count)
{
    if (count >= HUGE_FROM) return unmap_huge_pages(bytes, count);
    std::allocator<std::uint8_t>().deallocate(bytes, count);
}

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
