#include "vips_codecs.h"

#include <array>
#include <new>
#include <span>
#include <string_view>
#include <utility>

#include "photo/decode_cost.h"
#include "photo/decode_rules.h"
#include "vips_runtime.h"

namespace quillory {
namespace {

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

// What libvips' error reports. It passes on the JPEG library's own words
// (libjpeg's "Premature end of JPEG file" reaches it as its source running
// out), so they are what there is to read. While warnings fail a decode, a
// failure may be one of them.
DecoderReport report_of(const vips::VError& error, bool warnings_fail)
{
    const std::string_view text = error.what();
    if (vips_reason(error).find("out of memory") != std::string::npos) {
        return DecoderReport::OUT_OF_MEMORY;
    }
    if (text.find("premature end of data segment") != text.npos ||
        text.find("Premature end of input file") != text.npos) {
        return DecoderReport::DATA_ENDS_EARLY;
    }
    return warnings_fail ? DecoderReport::QUIRK : DecoderReport::DAMAGED;
}

PhotoError unreadable(const vips::VError& error)
{
    vips_error_clear();
    return refusal_for(report_of(error, false));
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

PhotoHeader read_header(std::span<const unsigned char> file, bool jpeg)
{
    const vips::VImage header =
        open_photo(file, jpeg, vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
    const int orientation =
        header.get_typeof(VIPS_META_ORIENTATION) != 0 ? header.get_int(VIPS_META_ORIENTATION) : 1;
    return {{header.width(), header.height()},
            valid_orientation(orientation),
            header.get_typeof(VIPS_META_ICC_NAME) != 0};
}

// Decodes at 1/`reduction` into memory, as stored (not yet upright): JPEGs
// shrink while they load, PNGs are averaged down by whole pixels as they
// stream in.
PixelImage decode_reduced(std::span<const unsigned char> file, const PhotoHeader& header, bool jpeg,
                          int reduction, VipsFailOn fail_on)
{
    vips::VOption* options =
        vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL)->set("fail_on", fail_on);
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
    return to_pixel_image(image);
}

// The decoded pixels, upright. A JPEG decode that warns goes on only where
// the decode rules say so.
PixelImage decode_pixels(std::span<const unsigned char> file, const PhotoHeader& header, bool jpeg)
{
    const int reduction =
        reduction_for(header.upright_size(), jpeg ? LARGEST_JPEG_REDUCTION : 1 << 20);
    PixelImage stored;
    try {
        stored = decode_reduced(file, header, jpeg, reduction, VIPS_FAIL_ON_WARNING);
    } catch (const vips::VError& error) {
        if (!jpeg || !decoding_goes_on_after(report_of(error, true))) throw;
        vips_error_clear();
        stored = decode_reduced(file, header, jpeg, reduction, VIPS_FAIL_ON_TRUNCATED);
    }
    if (jpeg) stored.cut_to(reduced_jpeg_size(header.stored_size, reduction));
    return turned_upright(std::move(stored), header.orientation);
}

}  // namespace

Photo decode_photo_with_vips(std::vector<unsigned char> file, const DecodeLimits& limits)
{
    ensure_vips_started();
    const bool jpeg = photo_format(file) == PhotoFormat::JPEG;
    if (jpeg) end_with_end_marker(file);
    if (!jpeg && png_is_cut_short(file)) throw refusal_for(DecoderReport::DATA_ENDS_EARLY);
    try {
        vips_error_clear();
        const PhotoHeader header = read_header(file, jpeg);
        check_photo_limits(header.stored_size,
                           jpeg ? jpeg_decode_cost(file) : png_decode_cost(file), limits);
        return {header.upright_size(), decode_pixels(file, header, jpeg)};
    } catch (const vips::VError& error) {
        throw unreadable(error);
    } catch (const std::bad_alloc&) {
        throw refusal_for(DecoderReport::OUT_OF_MEMORY);
    }
}

PixelImage make_preview_with_vips(const Photo& photo, ImageSize size)
{
    try {
        // Fully evaluated before this returns, while the photo's pixels are there.
        vips::VImage image = vips_view(photo.pixels);
        const bool alpha = image.bands() == 4;
        if (alpha) image = image.premultiply();
        image = image.resize(static_cast<double>(size.width) / image.width(),
                             vips::VImage::option()
                                 ->set("vscale", static_cast<double>(size.height) / image.height())
                                 ->set("kernel", VIPS_KERNEL_LANCZOS3));
        if (alpha) image = image.unpremultiply();
        return to_pixel_image(image.cast(VIPS_FORMAT_UCHAR));
    } catch (const vips::VError& error) {
        throw unreadable(error);
    }
}

}  // namespace quillory
