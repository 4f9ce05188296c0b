/*
 * Turns a QImage into the bytes of a PNG or JPEG file in memory. Both public functions share
 * encode(), which refuses a null image, starts libvips, packs the pixels as RGB and passes them to
 * the saver picked by suffix. A libvips error leaves here as std::runtime_error.
 */
#include "image_encoding.h"

#include <vips/vips8>

#include <stdexcept>
#include <string>
#include <vector>

#include "vips_runtime.h"

namespace quillory {
namespace {

// Tightly packed 8-bit RGB rows, as libvips takes them from memory.
std::vector<unsigned char> rgb_pixels(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const auto row_bytes = static_cast<std::size_t>(rgb.width()) * 3;
    std::vector<unsigned char> pixels(row_bytes * static_cast<std::size_t>(rgb.height()));
    for (int y = 0; y < rgb.height(); ++y) {
        // Copied row by row because QImage pads its lines to 4 bytes: at width 5 a line takes 16
        // bytes, of which 15 are pixels.
        std::copy_n(rgb.constScanLine(y), row_bytes, pixels.begin() + row_bytes * y);
    }
    return pixels;
}

// Encodes through the libvips saver for `suffix` (".png", ".jpg"); a
// `jpeg_quality` of 0 leaves the saver's options alone.
QByteArray encode(const QImage& image, const char* format, const char* suffix,
                  int jpeg_quality = 0)
{
    if (image.isNull()) {
        throw std::runtime_error(std::string("Tyhjää kuvaa ei voi tallentaa ") + format + "-muodossa.");
    }
    ensure_vips_started();
    // new_from_memory() does not copy, so this buffer has to outlive `frame`.
    std::vector<unsigned char> pixels = rgb_pixels(image);
    try {
        const vips::VImage frame = vips::VImage::new_from_memory(
            pixels.data(), pixels.size(), image.width(), image.height(), 3, VIPS_FORMAT_UCHAR);
        void* bytes = nullptr;
        std::size_t size = 0;
        vips::VOption* options = nullptr;
        if (jpeg_quality > 0) {
            options = vips::VImage::option()
                          ->set("Q", jpeg_quality)
                          ->set("subsample_mode", VIPS_FOREIGN_SUBSAMPLE_OFF);
        }
        frame.write_to_buffer(suffix, &bytes, &size, options);
        // QByteArray makes its own copy, so the buffer that libvips allocated can be freed next.
        QByteArray encoded(static_cast<const char*>(bytes), static_cast<qsizetype>(size));
        g_free(bytes);
        return encoded;
    } catch (const vips::VError& error) {
        // The error buffer is shared and accumulates; left uncleared, this text would turn up in a
        // later error.
        vips_error_clear();
        throw std::runtime_error(std::string(format) + "-pakkaus epäonnistui: " + error.what());
    }
}

}  // namespace

QByteArray encode_png(const QImage& image)
{
    return encode(image, "PNG", ".png");
}

QByteArray encode_jpeg(const QImage& image, int quality)
{
    return encode(image, "JPEG", ".jpg", quality);
}

}  // namespace quillory
