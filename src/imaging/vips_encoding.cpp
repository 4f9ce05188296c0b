#include "vips_codecs.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "files/recipe_embedding.h"
#include "vips_runtime.h"

namespace quillory {
namespace {

constexpr double MM_PER_INCH = 25.4;

// Sets the resolution and the recipe on `frame`, as the savers write them.
void describe(vips::VImage& frame, const EncodingNotes& notes)
{
    const double pixels_per_mm = notes.dots_per_inch / MM_PER_INCH;
    frame =
        frame.copy(vips::VImage::option()->set("xres", pixels_per_mm)->set("yres", pixels_per_mm));
    if (!notes.png_recipe.empty()) {
        frame.set(PNG_RECIPE_FIELD, std::string(notes.png_recipe).c_str());
    }
    if (!notes.xmp_packet.empty()) {
        vips_image_set_blob_copy(frame.get_image(), VIPS_META_XMP_NAME, notes.xmp_packet.data(),
                                 notes.xmp_packet.size());
    }
}

// The picture's pixels as rows of 8-bit red, green and blue with no padding,
// as libvips reads memory: one pass over the raster, no intermediate image.
std::vector<unsigned char> packed_rgb(const QImage& image)
{
    const QImage rgb32 = image.convertToFormat(QImage::Format_RGB32);
    std::vector<unsigned char> packed(static_cast<std::size_t>(rgb32.width()) * rgb32.height() * 3);
    unsigned char* out = packed.data();
    for (int y = 0; y < rgb32.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb32.constScanLine(y));
        for (int x = 0; x < rgb32.width(); ++x) {
            *out++ = static_cast<unsigned char>(qRed(row[x]));
            *out++ = static_cast<unsigned char>(qGreen(row[x]));
            *out++ = static_cast<unsigned char>(qBlue(row[x]));
        }
    }
    return packed;
}

// Encodes through the libvips saver for `suffix` (".png", ".jpg") with the
// options `saver_options()` makes (the saver takes them over).
template <typename SaverOptions>
QByteArray encode(const QImage& image, const char* format, const char* suffix,
                  const EncodingNotes& notes, const SaverOptions& saver_options)
{
    if (image.isNull()) {
        throw std::runtime_error(std::string("Tyhjää kuvaa ei voi tallentaa ") + format +
                                 "-muodossa.");
    }
    ensure_vips_started();
    try {
        // libvips reads the pixels where they are; they outlive the save.
        std::vector<unsigned char> pixels = packed_rgb(image);
        vips::VImage frame = vips::VImage::new_from_memory(
            pixels.data(), pixels.size(), image.width(), image.height(), 3, VIPS_FORMAT_UCHAR);
        describe(frame, notes);
        void* bytes = nullptr;
        std::size_t size = 0;
        frame.write_to_buffer(suffix, &bytes, &size, saver_options());
        const VipsBuffer encoded(bytes);
        return {static_cast<const char*>(encoded.get()), static_cast<qsizetype>(size)};
    } catch (const vips::VError& error) {
        vips_error_clear();
        throw std::runtime_error(std::string(format) + "-pakkaus epäonnistui: " + error.what());
    }
}

}  // namespace

QByteArray encode_png_with_vips(const QImage& image, const EncodingNotes& notes)
{
    // The pictures are flat colours with antialiased edges: unfiltered rows
    // at level 3 make files 14-25 % smaller than libvips' defaults (level 6,
    // adaptive filters) and 3-4 times faster (measured on all three styles).
    return encode(image, "PNG", ".png", notes, [] {
        return vips::VImage::option()
            ->set("compression", 3)
            ->set("filter", VIPS_FOREIGN_PNG_FILTER_NONE);
    });
}

QByteArray encode_jpeg_with_vips(const QImage& image, int quality, const EncodingNotes& notes)
{
    return encode(image, "JPEG", ".jpg", notes, [quality] {
        return vips::VImage::option()
            ->set("Q", quality)
            ->set("subsample_mode", VIPS_FOREIGN_SUBSAMPLE_OFF);
    });
}

}  // namespace quillory
