#include "image_encoding.h"

#include <stdexcept>
#include <string>

#include "vips_bridge.h"

namespace quillory {
namespace {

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
        const vips::VImage frame = to_vips(image.convertToFormat(QImage::Format_RGB888));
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
