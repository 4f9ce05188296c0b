/*
 * Turns a QImage into PNG or JPEG bytes in memory through libvips, with resolution and an optional
 * recipe stored as metadata. Both public functions share one path: the pixels become 8-bit RGB,
 * the notes are set on the libvips image, and the saver picked by the suffix writes the buffer.
 * Libvips errors leave as std::runtime_error.
 */
#include "image_encoding.h"

#include <stdexcept>
#include <string>
#include <string_view>

#include "recipe.h"
#include "vips_bridge.h"

namespace quillory {
namespace {

constexpr double MM_PER_INCH = 25.4;

// Sets the resolution and the recipe on `frame`, as the saver for `suffix` writes them.
void describe(vips::VImage& frame, const char* suffix, const ImageNotes& notes)
{
    // libvips keeps resolution in pixels per millimetre, so 72 dpi becomes 72 / 25.4, about 2.83.
    const double pixels_per_mm = notes.dots_per_inch / MM_PER_INCH;
    frame =
        frame.copy(vips::VImage::option()->set("xres", pixels_per_mm)->set("yres", pixels_per_mm));
    if (notes.recipe.empty()) return;
    if (std::string_view(suffix) == ".png") {
        // The view need not end in a null character, which the C string setter relies on, hence
        // the temporary string.
        frame.set(PNG_RECIPE_FIELD, std::string(notes.recipe).c_str());
    } else {
        const std::string packet = recipe_xmp_packet(notes.recipe);
        vips_image_set_blob_copy(frame.get_image(), VIPS_META_XMP_NAME, packet.data(),
                                 packet.size());
    }
}

// Encodes through the libvips saver for `suffix` (".png", ".jpg"); a
// `jpeg_quality` of 0 leaves the saver's options alone.
QByteArray encode(const QImage& image, const char* format, const char* suffix,
                  const ImageNotes& notes, int jpeg_quality = 0)
{
    if (image.isNull()) {
        throw std::runtime_error(std::string("Tyhjää kuvaa ei voi tallentaa ") + format +
                                 "-muodossa.");
    }
    ensure_vips_started();
    try {
        vips::VImage frame = to_vips(image.convertToFormat(QImage::Format_RGB888));
        describe(frame, suffix, notes);
        void* bytes = nullptr;
        std::size_t size = 0;
        vips::VOption* options = nullptr;
        if (jpeg_quality > 0) {
            options = vips::VImage::option()
                          ->set("Q", jpeg_quality)
                          ->set("subsample_mode", VIPS_FOREIGN_SUBSAMPLE_OFF);
        }
        // With null options the saver uses its defaults, which is how PNG is written.
        frame.write_to_buffer(suffix, &bytes, &size, options);
        const VipsBuffer encoded(bytes);
        // QByteArray copies the bytes, so the result does not depend on the libvips buffer.
        return {static_cast<const char*>(encoded.get()), static_cast<qsizetype>(size)};
    } catch (const vips::VError& error) {
        // The libvips error buffer gathers messages until cleared; the exception already holds its
        // own text.
        vips_error_clear();
        throw std::runtime_error(std::string(format) + "-pakkaus epäonnistui: " + error.what());
    }
}

}  // namespace

QByteArray encode_png(const QImage& image, const ImageNotes& notes)
{
    return encode(image, "PNG", ".png", notes);
}

QByteArray encode_jpeg(const QImage& image, int quality, const ImageNotes& notes)
{
    return encode(image, "JPEG", ".jpg", notes, quality);
}

}  // namespace quillory
