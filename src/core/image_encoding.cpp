#include "image_encoding.h"

#include <stdexcept>
#include <string>

#include "vips_bridge.h"

namespace quillory {
namespace {

// The resolution the files declare, in libvips' pixels per millimetre:
// 72 dpi, a screen's. libvips would otherwise write its default of 1 pixel
// per millimetre (25.4 dpi), and a 974-pixel picture would print 97 cm wide.
constexpr double PIXELS_PER_MM = 72.0 / 25.4;

// Encodes through the libvips saver for `suffix` (".png", ".jpg"); a
// `jpeg_quality` of 0 leaves the saver's options alone.
QByteArray encode(const QImage& image, const char* format, const char* suffix, int jpeg_quality = 0)
{
    if (image.isNull()) {
        throw std::runtime_error(std::string("Tyhjää kuvaa ei voi tallentaa ") + format +
                                 "-muodossa.");
    }
    ensure_vips_started();
    try {
        const vips::VImage frame =
            to_vips(image.convertToFormat(QImage::Format_RGB888))
                .copy(
                    vips::VImage::option()->set("xres", PIXELS_PER_MM)->set("yres", PIXELS_PER_MM));
        void* bytes = nullptr;
        std::size_t size = 0;
        vips::VOption* options = nullptr;
        if (jpeg_quality > 0) {
            options = vips::VImage::option()
                          ->set("Q", jpeg_quality)
                          ->set("subsample_mode", VIPS_FOREIGN_SUBSAMPLE_OFF);
        }
        frame.write_to_buffer(suffix, &bytes, &size, options);
        const VipsBuffer encoded(bytes);
        return {static_cast<const char*>(encoded.get()), static_cast<qsizetype>(size)};
    } catch (const vips::VError& error) {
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
