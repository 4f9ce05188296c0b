#include "vips_imaging.h"

#include <algorithm>
#include <array>
#include <new>
#include <span>
#include <string_view>

#include "decode_cost.h"
#include "vips_bridge.h"

namespace quillory {
namespace {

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

PhotoError out_of_memory()
{
    return PhotoError("Kuvan avaamiseen ei riittänyt muistia.");
}

PhotoError unreadable(const vips::VError& error)
{
    vips_error_clear();
    const std::string reason = vips_reason(error);
    if (reason.find("out of memory") != std::string::npos) return out_of_memory();
    return PhotoError("Kuvaa ei voitu lukea, tiedosto on vajaa tai vioittunut" +
                      (reason.empty() ? std::string(".") : " (" + reason + ")."));
}

// True for a JPEG, false for a PNG; anything else fails. Told by the file's
// first bytes, as the decoders themselves recognise their formats.
bool is_jpeg(std::span<const unsigned char> file)
{
    constexpr std::array<unsigned char, 2> JPEG_START{0xff, 0xd8};
    constexpr std::array<unsigned char, 8> PNG_START{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (file.size() >= JPEG_START.size() && std::ranges::equal(JPEG_START, file.first(2))) {
        return true;
    }
    if (file.size() >= PNG_START.size() && std::ranges::equal(PNG_START, file.first(8))) {
        return false;
    }
    throw PhotoError("Tiedosto ei ole JPEG- tai PNG-kuva.");
}

[[noreturn]] void too_heavy(const std::string& reason)
{
    throw PhotoError("Kuva on liian raskas avattavaksi: " + reason + ".");
}

std::string megabytes(std::uint64_t bytes)
{
    return std::to_string(bytes >> 20) + " Mt";
}

void check_decode_cost(const DecodeCost& cost, const DecodeLimits& limits)
{
    if (cost.held_bytes > limits.max_held_bytes) {
        too_heavy("sen purkaminen veisi " + megabytes(cost.held_bytes) + " muistia (enintään " +
                  megabytes(limits.max_held_bytes) + ")");
    }
    if (cost.inflated_bytes > limits.max_inflated_bytes) {
        too_heavy("siinä on " + megabytes(cost.inflated_bytes) +
                  " purettavaa kuvadataa (enintään " + megabytes(limits.max_inflated_bytes) + ")");
    }
    if (cost.scanned_blocks > limits.max_scanned_blocks) {
        too_heavy("sen " + std::to_string(cost.scans) +
                  " progressiivisen kerroksen purkaminen kestäisi liian kauan");
    }
}

// A JPEG that lacks only its end marker is whole: with the marker in place,
// the decoder reads to the end of the data without running out of file,
// which it would otherwise report as truncation or not, depending on how far
// it happened to read ahead.
void end_with_end_marker(std::vector<unsigned char>& jpeg)
{
    const bool ends = jpeg.size() >= 4 && jpeg[jpeg.size() - 2] == 0xff && jpeg.back() == 0xd9;
    if (!ends) jpeg.insert(jpeg.end(), {0xff, 0xd9});
}

// Opens the file with the decoder of its format alone (reading the header;
// pixels are decoded when they are asked for). `file` must outlive the image.
vips::VImage open_photo(std::span<const unsigned char> file, bool jpeg, vips::VOption* options)
{
    VipsBlob* blob = vips_blob_new(nullptr, file.data(), file.size());
    const auto release = [blob] { vips_area_unref(VIPS_AREA(blob)); };
    try {
        vips::VImage image = jpeg ? vips::VImage::jpegload_buffer(blob, options)
                                  : vips::VImage::pngload_buffer(blob, options);
        release();
        return image;
    } catch (...) {
        release();
        throw;
    }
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

PhotoHeader read_header(std::span<const unsigned char> file, bool jpeg)
{
    const vips::VImage header =
        open_photo(file, jpeg, vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
    const int orientation =
        header.get_typeof(VIPS_META_ORIENTATION) != 0 ? header.get_int(VIPS_META_ORIENTATION) : 1;
    return {QSize(header.width(), header.height()), std::clamp(orientation, 1, 8),
            header.get_typeof(VIPS_META_ICC_NAME) != 0};
}

void check_pixel_count(QSize size, long long max_pixels)
{
    if (static_cast<long long>(size.width()) * size.height() > max_pixels) {
        throw PhotoError("Kuva on liian suuri: " + std::to_string(size.width()) + " × " +
                         std::to_string(size.height()) + " pikseliä (enintään " +
                         std::to_string(max_pixels / 1'000'000) + " megapikseliä).");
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
vips::VImage decode_reduced(std::span<const unsigned char> file, const PhotoHeader& header,
                            bool jpeg, VipsFailOn fail_on)
{
    vips::VOption* options =
        vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL)->set("fail_on", fail_on);
    const int largest = jpeg ? LARGEST_JPEG_SHRINK : 1 << 20;
    const int reduction = reduction_for(header.upright_size(), largest);
    if (jpeg) options->set("shrink", reduction);
    vips::VImage image = open_photo(file, jpeg, options);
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

bool data_ends_early(const vips::VError& error)
{
    const std::string_view text = error.what();
    return text.find("premature end of data segment") != text.npos ||
           text.find("Premature end of input file") != text.npos;
}

// The decoded pixels. Data that ends before the image does is refused
// however little of it a reduced decode reads; a JPEG decoder's other
// warnings are about harmless quirks of some cameras and are let pass.
QImage decode_pixels(std::span<const unsigned char> file, const PhotoHeader& header, bool jpeg)
{
    try {
        return to_qimage(decode_reduced(file, header, jpeg, VIPS_FAIL_ON_WARNING));
    } catch (const vips::VError& error) {
        if (!jpeg || data_ends_early(error)) throw;
        vips_error_clear();
    }
    return to_qimage(decode_reduced(file, header, jpeg, VIPS_FAIL_ON_TRUNCATED));
}

}  // namespace

Photo decode_photo_with_vips(std::vector<unsigned char> file, const DecodeLimits& limits)
{
    ensure_vips_started();
    const bool jpeg = is_jpeg(file);
    if (jpeg) end_with_end_marker(file);
    try {
        vips_error_clear();
        const PhotoHeader header = read_header(file, jpeg);
        check_pixel_count(header.stored_size, limits.max_pixels);
        check_decode_cost(jpeg ? jpeg_decode_cost(file) : png_decode_cost(file), limits);
        return {header.upright_size(), decode_pixels(file, header, jpeg)};
    } catch (const vips::VError& error) {
        throw unreadable(error);
    } catch (const std::bad_alloc&) {
        throw out_of_memory();
    }
}

QImage make_preview_with_vips(const Photo& photo)
{
    const QSize size = preview_size(photo.upright_size.width(), photo.upright_size.height());
    try {
        vips::VImage image = to_vips(photo.pixels);
        const bool alpha = image.bands() == 4;
        if (alpha) image = image.premultiply();
        image =
            image.resize(static_cast<double>(size.width()) / image.width(),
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
