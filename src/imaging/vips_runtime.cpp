#include "vips_runtime.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <vector>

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

vips::VImage to_vips(const QImage& image)
{
    const bool alpha = image.hasAlphaChannel();
    const int bands = alpha ? 4 : 3;
    const QImage packed =
        image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    // Qt pads rows to four bytes; libvips wants them tight.
    const auto row_bytes = static_cast<std::size_t>(packed.width()) * bands;
    std::vector<unsigned char> pixels(row_bytes * static_cast<std::size_t>(packed.height()));
    for (int y = 0; y < packed.height(); ++y) {
        std::copy_n(packed.constScanLine(y), row_bytes, pixels.begin() + row_bytes * y);
    }
    // libvips keeps its own copy: `pixels` goes when this returns. (Wrapping
    // the vector and copy_memory would not do: that keeps the wrapper.)
    VipsImage* copy = vips_image_new_from_memory_copy(pixels.data(), pixels.size(), packed.width(),
                                                      packed.height(), bands, VIPS_FORMAT_UCHAR);
    if (copy == nullptr) throw vips::VError();
    return vips::VImage(copy, vips::STEAL);
}

QImage to_qimage(const vips::VImage& image)
{
    const QImage::Format format =
        image.bands() == 4 ? QImage::Format_RGBA8888 : QImage::Format_RGB888;
    std::size_t byte_count = 0;
    const VipsBuffer pixels(image.write_to_memory(&byte_count));
    const QImage view(static_cast<const uchar*>(pixels.get()), image.width(), image.height(),
                      image.width() * image.bands(), format);
    return view.copy();
}

}  // namespace quillory
