#pragma once

#include <QImage>

#include <vips/vips8>

#include <memory>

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

// An 8-bit RGB or RGBA copy of `image` that libvips owns (RGBA when the image
// has an alpha channel, not premultiplied).
[[nodiscard]] vips::VImage to_vips(const QImage& image);

// An 8-bit image of 3 or 4 bands as Format_RGB888 or Format_RGBA8888.
// Evaluates the image's pipeline: decoding failures surface here as VError.
[[nodiscard]] QImage to_qimage(const vips::VImage& image);

}  // namespace quillory
