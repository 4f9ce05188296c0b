#include "photo.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <span>
#include <string_view>

#include "vips_bridge.h"

namespace quillory {
namespace {

namespace fs = std::filesystem;

constexpr int LARGEST_JPEG_SHRINK = 8;  // libjpeg decodes at 1/2, 1/4 or 1/8
constexpr long long ANALYSIS_PIXELS = 65'000;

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

PhotoError unreadable(const vips::VError& error)
{
    vips_error_clear();
    const std::string reason = vips_reason(error);
    return PhotoError("Kuvaa ei voitu lukea, tiedosto on vajaa tai vioittunut" +
                      (reason.empty() ? std::string(".") : " (" + reason + ")."));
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

// True for a JPEG, false for a PNG; anything else fails. Told by the file's
// first bytes, as the decoders themselves recognise their formats.
bool is_jpeg(const fs::path& path)
{
    constexpr std::array<unsigned char, 2> JPEG_START{0xff, 0xd8};
    constexpr std::array<unsigned char, 8> PNG_START{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::array<unsigned char, PNG_START.size()> start{};
    std::ifstream file(path, std::ios::binary);
    file.read(reinterpret_cast<char*>(start.data()), start.size());
    const auto starts_with = [&](std::span<const unsigned char> magic) {
        return static_cast<std::size_t>(file.gcount()) >= magic.size() &&
               std::ranges::equal(magic, std::span(start).first(magic.size()));
    };
    if (starts_with(JPEG_START)) return true;
    if (starts_with(PNG_START)) return false;
    throw PhotoError("Tiedosto ei ole JPEG- tai PNG-kuva.");
}

// Opens the file with the decoder of its format alone (reading the header;
// pixels are decoded when they are asked for).
vips::VImage open_photo(const std::string& path, bool jpeg, vips::VOption* options)
{
    return jpeg ? vips::VImage::jpegload(path.c_str(), options)
                : vips::VImage::pngload(path.c_str(), options);
}

// What the file's header says, read without decoding any pixels.
struct PhotoHeader {
    QSize stored_size;    // as the pixels are stored, before orientation
    int orientation = 1;  // EXIF: 1 upright, 2 to 8 mirrored or turned
    bool has_colour_profile = false;

    [[nodiscard]] bool turns_sideways() const { return orientation >= 5 && orientation <= 8; }
    [[nodiscard]] QSize upright_size() const
    {
        return turns_sideways() ? stored_size.transposed() : stored_size;
    }
};

PhotoHeader read_header(const std::string& path, bool jpeg)
{
    const vips::VImage header =
        open_photo(path, jpeg, vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
    const int orientation =
        header.get_typeof(VIPS_META_ORIENTATION) != 0 ? header.get_int(VIPS_META_ORIENTATION) : 1;
    return {QSize(header.width(), header.height()), std::clamp(orientation, 1, 8),
            header.get_typeof(VIPS_META_ICC_NAME) != 0};
}

void check_pixel_count(QSize size)
{
    if (static_cast<long long>(size.width()) * size.height() > MAX_PHOTO_PIXELS) {
        throw PhotoError("Kuva on liian suuri: " + std::to_string(size.width()) + " × " +
                         std::to_string(size.height()) + " pikseliä (enintään " +
                         std::to_string(MAX_PHOTO_PIXELS / 1'000'000) + " megapikseliä).");
    }
}

// The largest reduction that keeps the image at least as large as its
// preview and gives the palette at least ANALYSIS_PIXELS to learn from:
// averaging pixels down hides the colours of fine detail.
int reduction_for(QSize upright, int largest)
{
    const QSize preview = preview_size(upright.width(), upright.height());
    const auto large_enough = [&](int factor) {
        const QSize reduced(upright.width() / factor, upright.height() / factor);
        return reduced.width() >= preview.width() && reduced.height() >= preview.height() &&
               static_cast<long long>(reduced.width()) * reduced.height() >= ANALYSIS_PIXELS;
    };
    int factor = 1;
    while (factor * 2 <= largest && large_enough(factor * 2)) factor *= 2;
    return factor;
}

// Decodes at reduced size into memory: JPEGs shrink while they load, PNGs
// are averaged down by whole pixels as they stream in.
vips::VImage decode_reduced(const std::string& path, const PhotoHeader& header, bool jpeg)
{
    vips::VOption* options = vips::VImage::option()
                                 ->set("access", VIPS_ACCESS_SEQUENTIAL)
                                 ->set("fail_on", VIPS_FAIL_ON_TRUNCATED);
    const int largest = jpeg ? LARGEST_JPEG_SHRINK : 1 << 20;
    const int reduction = reduction_for(header.upright_size(), largest);
    if (jpeg) options->set("shrink", reduction);
    vips::VImage image = open_photo(path, jpeg, options);
    if (!jpeg && reduction > 1) image = image.shrink(reduction, reduction);
    if (header.has_colour_profile) {
        image = image.icc_transform("srgb", vips::VImage::option()->set("embedded", true));
    }
    const bool has_alpha = image.has_alpha();
    image = image.colourspace(VIPS_INTERPRETATION_sRGB).cast(VIPS_FORMAT_UCHAR);
    if (image.bands() > (has_alpha ? 4 : 3)) {
        image = image.extract_band(0, vips::VImage::option()->set("n", has_alpha ? 4 : 3));
    }
    return header.orientation == 1 ? image : image.copy_memory().autorot();
}

}  // namespace

QSize preview_size(int width, int height)
{
    const auto scaled = static_cast<long long>(height) * PREVIEW_WIDTH / width;
    if (scaled <= MAX_PREVIEW_HEIGHT) {
        return {PREVIEW_WIDTH, static_cast<int>(std::max(scaled, 1LL))};
    }
    const auto narrowed = static_cast<long long>(width) * MAX_PREVIEW_HEIGHT / height;
    return {static_cast<int>(std::max(narrowed, 1LL)), MAX_PREVIEW_HEIGHT};
}

Photo load_photo(const std::string& path)
{
    ensure_vips_started();
    check_is_readable_file(fs::path(path));
    const bool jpeg = is_jpeg(fs::path(path));
    try {
        vips_error_clear();
        const PhotoHeader header = read_header(path, jpeg);
        check_pixel_count(header.stored_size);
        // Decoding happens in to_qimage, once: truncation and damage surface as a VError.
        return {header.upright_size(), to_qimage(decode_reduced(path, header, jpeg))};
    } catch (const vips::VError& error) {
        throw unreadable(error);
    }
}

QImage make_preview(const Photo& photo)
{
    const QSize size = preview_size(photo.upright_size.width(), photo.upright_size.height());
    try {
        vips::VImage image = to_vips(photo.pixels);
        const bool alpha = image.bands() == 4;
        if (alpha) image = image.premultiply();
        image = image.resize(static_cast<double>(size.width()) / image.width(),
                             vips::VImage::option()
                                 ->set("vscale", static_cast<double>(size.height()) / image.height())
                                 ->set("kernel", VIPS_KERNEL_LANCZOS3));
        if (alpha) image = image.unpremultiply();
        return to_qimage(image.cast(VIPS_FORMAT_UCHAR));
    } catch (const vips::VError& error) {
        throw unreadable(error);
    }
}

}  // namespace quillory
