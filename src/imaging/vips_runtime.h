#pragma once

#include <vips/vips8>

#include <memory>

#include "photo/pixel_image.h"

namespace quillory {

// Memory that libvips handed over, freed with g_free however the scope ends.
struct GlibFree {
    void operator()(void* memory) const { g_free(memory); }
};
using VipsBuffer = std::unique_ptr<void, GlibFree>;

// Starts libvips once per process, quietly and without its operation cache,
// before the first image is read or written. Throws std::runtime_error when
// the library cannot start.
void ensure_vips_started();

// A libvips image of `image`'s 8-bit bands that reads its pixels where they
// are, without a copy: it must be evaluated while `image` lives unchanged.
[[nodiscard]] vips::VImage vips_view(const PixelImage& image);

// An 8-bit image of 1, 3 or 4 bands as the core's image. Evaluates the
// image's pipeline: decoding failures surface here as VError.
[[nodiscard]] PixelImage to_pixel_image(const vips::VImage& image);

}  // namespace quillory
