#include "photo.h"

#include <vips/vips8>

#include <filesystem>
#include <string_view>

#include "vips_runtime.h"

namespace quillory {
namespace {

namespace fs = std::filesystem;

// The first line of a libvips error, without the "VipsSomething: " prefix.
std::string vips_reason(const vips::VError& error)
{
    std::string_view text = error.what();
    text = text.substr(0, text.find('\n'));
    if (const auto colon = text.find(": "); text.starts_with("Vips") && colon != text.npos) {
        text.remove_prefix(colon + 2);
    }
    return std::string(text);
}

void check_is_readable_file(const fs::path& path)
{
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (!fs::exists(status)) {
        throw PhotoError("Tiedostoa ei löydy: " + path.string());
    }
    if (fs::is_directory(status)) {
        throw PhotoError(path.filename().string() + " on kansio eikä kuvatiedosto.");
    }
    if (fs::file_size(path, error) == 0) {
        throw PhotoError("Tiedosto on tyhjä.");
    }
}

void check_is_jpeg_or_png(const std::string& path)
{
    const char* loader = vips_foreign_find_load(path.c_str());
    vips_error_clear();
    const std::string_view name = loader ? loader : "";
    if (!name.starts_with("VipsForeignLoadJpeg") && !name.starts_with("VipsForeignLoadPng")) {
        throw PhotoError("Tiedosto ei ole JPEG- tai PNG-kuva.");
    }
}

bool turns_sideways(const vips::VImage& image)
{
    const int orientation =
        image.get_typeof(VIPS_META_ORIENTATION) != 0 ? image.get_int(VIPS_META_ORIENTATION) : 1;
    return orientation >= 5 && orientation <= 8;
}

// What the file's header says, read without decoding any pixels.
struct PhotoHeader {
    QSize upright_size;
    bool has_colour_profile = false;
};

PhotoHeader read_header(const std::string& path)
{
    const vips::VImage header = vips::VImage::new_from_file(
        path.c_str(), vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
    const QSize stored(header.width(), header.height());
    if (static_cast<long long>(stored.width()) * stored.height() > MAX_PHOTO_PIXELS) {
        throw PhotoError("Kuva on liian suuri: " + std::to_string(stored.width()) + " × " +
                         std::to_string(stored.height()) + " pikseliä (enintään " +
                         std::to_string(MAX_PHOTO_PIXELS / 1'000'000) + " megapikseliä).");
    }
    return {turns_sideways(header) ? stored.transposed() : stored,
            header.get_typeof(VIPS_META_ICC_NAME) != 0};
}

// Shrinks on load where the format allows (JPEG decodes at 1/2, 1/4 or 1/8),
// then resamples with Lanczos 3 to exactly `size`. An embedded colour profile
// is converted to sRGB; pixels without one are taken as sRGB already.
vips::VImage decode_at(const std::string& path, QSize size, bool has_colour_profile)
{
    vips::VOption* options = vips::VImage::option()
                                 ->set("height", size.height())
                                 ->set("size", VIPS_SIZE_FORCE)
                                 ->set("fail_on", VIPS_FAIL_ON_TRUNCATED);
    if (has_colour_profile) options->set("export_profile", "srgb");
    vips::VImage image = vips::VImage::thumbnail(path.c_str(), size.width(), options);
    const bool has_alpha = image.has_alpha();
    image = image.colourspace(VIPS_INTERPRETATION_sRGB).cast(VIPS_FORMAT_UCHAR);
    if (!has_alpha && image.bands() > 3) {
        image = image.extract_band(0, vips::VImage::option()->set("n", 3));
    }
    return image;
}

QImage to_qimage(const vips::VImage& image)
{
    const QImage::Format format =
        image.bands() == 4 ? QImage::Format_RGBA8888 : QImage::Format_RGB888;
    std::size_t byte_count = 0;
    // Decoding happens here: truncation and damage surface as a VError.
    void* pixels = image.write_to_memory(&byte_count);
    const QImage view(static_cast<const uchar*>(pixels), image.width(), image.height(),
                      image.width() * image.bands(), format);
    QImage copy = view.copy();
    g_free(pixels);
    return copy;
}

}  // namespace

QSize preview_size(int width, int height)
{
    const auto scaled = static_cast<long long>(height) * PREVIEW_WIDTH / width;
    return {PREVIEW_WIDTH, static_cast<int>(std::max(scaled, 1LL))};
}

Photo load_photo(const std::string& path)
{
    ensure_vips_started();
    check_is_readable_file(fs::path(path));
    check_is_jpeg_or_png(path);
    try {
        vips_error_clear();
        const PhotoHeader header = read_header(path);
        const QSize upright = header.upright_size;
        const vips::VImage decoded = decode_at(
            path, preview_size(upright.width(), upright.height()), header.has_colour_profile);
        return {upright, to_qimage(decoded)};
    } catch (const vips::VError& error) {
        vips_error_clear();
        throw PhotoError("Kuvaa ei voitu lukea, tiedosto on vajaa tai vioittunut (" +
                         vips_reason(error) + ").");
    }
}

}  // namespace quillory
