#include "vips_runtime.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <stdexcept>

namespace quillory {

namespace {

// libvips opens every loader module it finds (HEIF, JPEG XL, ImageMagick,
// OpenSlide, Poppler: 29 of its 33 ms of start-up here) although the program
// only ever calls jpegload, pngload and the two savers, which are built in.
// It looks for them under VIPSHOME, so VIPSHOME names a prefix that cannot
// hold any: below /dev/null nothing exists. A VIPSHOME the user set is kept,
// and ours is gone again once libvips has started (programs the studio opens
// inherit the environment).
bool start_without_loader_modules()
{
    const bool own_home = g_getenv("VIPSHOME") == nullptr;
    if (own_home) g_setenv("VIPSHOME", "/dev/null", TRUE);
    const bool started = VIPS_INIT("quillory") == 0;
    if (own_home) g_unsetenv("VIPSHOME");
    return started;
}

}  // namespace

void ensure_vips_started()
{
    static std::once_flag started;
    std::call_once(started, [] {
        if (!start_without_loader_modules()) {
            throw std::runtime_error("Kuvakirjaston käynnistys epäonnistui.");
        }
        // A file may change between two reads; a cached decode would hide that.
        vips_cache_set_max(0);
        // The program logs nothing; failures reach the user as exceptions instead.
        g_log_set_handler(
            "VIPS", G_LOG_LEVEL_WARNING,
            [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
    });
}

vips::VImage vips_view(const PixelImage& image)
{
    VipsImage* view =
        vips_image_new_from_memory(image.data(), image.byte_count(), image.width(), image.height(),
                                   image.channels(), VIPS_FORMAT_UCHAR);
    if (view == nullptr) throw vips::VError();
    return vips::VImage(view, vips::STEAL);
}

PixelImage to_pixel_image(const vips::VImage& image)
{
    std::size_t byte_count = 0;
    const VipsBuffer pixels(image.write_to_memory(&byte_count));
    PixelImage copy(image.width(), image.height(), image.bands());
    std::memcpy(copy.data(), pixels.get(), std::min(byte_count, copy.byte_count()));
    return copy;
}

}  // namespace quillory
