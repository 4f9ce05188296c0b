#include "photo/jpeg_decoding.h"

#include <cstdio>  // before jpeglib.h, which uses FILE

#include <jerror.h>
#include <jpeglib.h>
#include <lcms2.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "base/byte_reading.h"
#include "photo/decode_cost.h"
#include "photo/decode_rules.h"
#include "photo/jpeg_coefficient_memory.h"
#include "photo/jpeg_scan_selection.h"

namespace quillory {
namespace {

// An error libjpeg reports, or a warning that is one. Thrown from its error
// handler, which must not return: libjpeg is built with unwind tables, and
// all it holds is freed by jpeg_destroy_decompress.
struct JpegFailure {
    int code;
};

[[noreturn]] void throw_failure(j_common_ptr decoder)
{
    throw JpegFailure{decoder->err->msg_code};
}

// What libjpeg's message `code` reports (a warning's code when `warning`).
DecoderReport report_of(int code, bool warning)
{
    if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER) return DecoderReport::DATA_ENDS_EARLY;
    if (code == JERR_OUT_OF_MEMORY) return DecoderReport::OUT_OF_MEMORY;
    return warning ? DecoderReport::QUIRK : DecoderReport::DAMAGED;
}

// A warning decoding does not go on after is thrown as the failure it is.
void judge_message(j_common_ptr decoder, int level)
{
    if (level >= 0) return;  // trace output
    if (!decoding_goes_on_after(report_of(decoder->err->msg_code, true))) throw_failure(decoder);
    ++decoder->err->num_warnings;
}

// A libjpeg decompressor whose failures are thrown as JpegFailure, its
// coefficient arrays in memory of our own.
class Decompressor {
public:
    Decompressor()
    {
        info_.err = jpeg_std_error(&errors_);
        errors_.error_exit = throw_failure;
        errors_.emit_message = judge_message;
        jpeg_create_decompress(&info_);
        coefficient_memory_.serve(info_);
    }
    ~Decompressor() { jpeg_destroy_decompress(&info_); }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    jpeg_decompress_struct& info() { return info_; }

private:
    jpeg_error_mgr errors_{};
    jpeg_decompress_struct info_{};
    JpegCoefficientMemory coefficient_memory_;
};

// Reads the header of `jpeg`, keeping its APP1 (EXIF) and APP2 (colour
// profile) markers.
void read_header(jpeg_decompress_struct& info, std::span<const unsigned char> jpeg)
{
    jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xffff);
    jpeg_save_markers(&info, JPEG_APP0 + 2, 0xffff);
    jpeg_read_header(&info, TRUE);
}

bool is_grey(const jpeg_decompress_struct& info)
{
    return info.jpeg_color_space == JCS_GRAYSCALE && info.num_components == 1;
}

bool is_colour(const jpeg_decompress_struct& info)
{
    return (info.jpeg_color_space == JCS_YCbCr || info.jpeg_color_space == JCS_RGB) &&
           info.num_components == 3;
}

bool starts_with_exif(std::span<const unsigned char> app1)
{
    constexpr std::string_view EXIF_START{"Exif\0\0", 6};
    return app1.size() >= EXIF_START.size() &&
           std::ranges::equal(app1.first(EXIF_START.size()), EXIF_START);
}

int orientation_in_markers(const jpeg_decompress_struct& info)
{
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker; marker = marker->next) {
        const std::span<const unsigned char> data(marker->data, marker->data_length);
        if (marker->marker == JPEG_APP0 + 1 && starts_with_exif(data))
            return exif_orientation(data);
    }
    return 1;
}

struct CloseProfile {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
struct DeleteTransform {
    void operator()(void* transform) const { cmsDeleteTransform(transform); }
};
using Profile = std::unique_ptr<void, CloseProfile>;
using Transform = std::unique_ptr<void, DeleteTransform>;

// The conversion from the file's colour profile to sRGB, when it has one.
struct EmbeddedProfile {
    bool present = false;
    Transform to_srgb;  // null when there is none, or it does not apply here
};

EmbeddedProfile embedded_profile(jpeg_decompress_struct& info)
{
    JOCTET* bytes = nullptr;
    unsigned int size = 0;
    if (!jpeg_read_icc_profile(&info, &bytes, &size)) return {};
    const std::unique_ptr<JOCTET, decltype(&std::free)> owned(bytes, &std::free);
    const Profile profile(cmsOpenProfileFromMem(bytes, size));
    const bool grey = info.num_components == 1;
    if (!profile || cmsGetColorSpace(profile.get()) != (grey ? cmsSigGrayData : cmsSigRgbData)) {
        return {true, nullptr};
    }
    const Profile srgb(cmsCreate_sRGBProfile());
    return {true,
            Transform(cmsCreateTransform(profile.get(), grey ? TYPE_GRAY_8 : TYPE_RGB_8, srgb.get(),
                                         TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, 0))};
}

// Decodes the pixels at 1/`reduction` of their size, as they are stored:
// grey when a grey profile is still to be applied, RGB otherwise.
PixelImage decode_stored_pixels(jpeg_decompress_struct& info, int reduction, bool keep_grey)
{
    info.scale_num = 1;
    info.scale_denom = static_cast<unsigned int>(reduction);
    info.out_color_space = keep_grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(&info);
    PixelImage pixels(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                      keep_grey ? 1 : 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels.row(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);  // reads on to the end marker: truncation shows here
    const ImageSize stored{static_cast<int>(info.image_width), static_cast<int>(info.image_height)};
    pixels.cut_to(reduced_jpeg_size(stored, reduction));
    return pixels;
}

// The ids of the components that a decode at 1/`reduction` makes from their
// DC coefficients alone: those libjpeg gives a 1 × 1 inverse DCT (at 1/8,
// the ones it does not scale up in place of upsampling them).
std::vector<int> components_from_dc(jpeg_decompress_struct& info, int reduction)
{
    info.scale_num = 1;
    info.scale_denom = static_cast<unsigned int>(reduction);
    jpeg_calc_output_dimensions(&info);
    std::vector<int> ids;
    for (int index = 0; index < info.num_components; ++index) {
        const jpeg_component_info& component = info.comp_info[index];
        if (component.DCT_scaled_size == 1) ids.push_back(component.component_id);
    }
    return ids;
}

// The pixels of a progressive `jpeg` decoded without the scans they do not
// depend on, as decode_stored_pixels gives them from the whole file; nothing
// when there are none such, or passing them over might change a pixel.
std::optional<PixelImage> decode_from_fewer_scans(jpeg_decompress_struct& whole,
                                                  std::span<const unsigned char> jpeg,
                                                  int reduction, bool keep_grey)
{
    if (!whole.progressive_mode || reduction != LARGEST_JPEG_REDUCTION) return std::nullopt;
    const std::optional<std::vector<unsigned char>> fewer =
        without_ac_scans(jpeg, components_from_dc(whole, reduction));
    if (!fewer) return std::nullopt;
    Decompressor decompressor;
    jpeg_decompress_struct& info = decompressor.info();
    read_header(info, *fewer);
    // The dropped coefficients would be guessed from the neighbouring
    // blocks' DC; the whole file, every coefficient finished, is not smoothed.
    info.do_block_smoothing = FALSE;
    return decode_stored_pixels(info, reduction, keep_grey);
}

PixelImage in_srgb(const PixelImage& stored, void* to_srgb)
{
    PixelImage srgb(stored.width(), stored.height(), 3);
    cmsDoTransformLineStride(to_srgb, stored.data(), srgb.data(),
                             static_cast<cmsUInt32Number>(stored.width()),
                             static_cast<cmsUInt32Number>(stored.height()),
                             static_cast<cmsUInt32Number>(stored.bytes_per_line()),
                             static_cast<cmsUInt32Number>(srgb.bytes_per_line()), 0, 0);
    return srgb;
}

// A number of `size` bytes at `offset` of TIFF data in the byte order its
// header names; nullopt past the end.
class TiffData {
public:
    explicit TiffData(std::span<const unsigned char> bytes) : bytes_(bytes) {}

    [[nodiscard]] bool has_header() const
    {
        constexpr std::string_view INTEL{"II*\0", 4}, MOTOROLA{"MM\0*", 4};
        return bytes_.size() >= 8 && (std::ranges::equal(bytes_.first(4), INTEL) ||
                                      std::ranges::equal(bytes_.first(4), MOTOROLA));
    }

    [[nodiscard]] std::optional<std::uint32_t> number(std::uint64_t offset, int size) const
    {
        if (bytes_.empty()) return std::nullopt;
        return number_at(bytes_, offset, size,
                         bytes_[0] == 'I' ? std::endian::little : std::endian::big);
    }

private:
    std::span<const unsigned char> bytes_;
};

}  // namespace

int exif_orientation(std::span<const unsigned char> app1)
{
    constexpr std::uint32_t ORIENTATION_TAG = 0x0112;
    constexpr std::uint32_t SHORT_TYPE = 3;
    constexpr int ENTRY_BYTES = 12;
    if (!starts_with_exif(app1)) return 1;
    const TiffData tiff(app1.subspan(6));
    const std::optional<std::uint32_t> directory = tiff.number(4, 4);
    if (!tiff.has_header() || !directory) return 1;
    const std::uint32_t entries = tiff.number(*directory, 2).value_or(0);
    for (std::uint32_t index = 0; index < entries; ++index) {
        const std::uint64_t entry = *directory + 2 + std::uint64_t{index} * ENTRY_BYTES;
        if (tiff.number(entry, 2) != ORIENTATION_TAG) continue;
        if (tiff.number(entry + 2, 2) != SHORT_TYPE) return 1;
        return static_cast<int>(tiff.number(entry + 8, 2).value_or(1));
    }
    return 1;
}

std::optional<Photo> decode_common_jpeg(std::span<const unsigned char> jpeg,
                                        const DecodeLimits& limits, JpegEnding ending)
{
    try {
        Decompressor decompressor;
        jpeg_decompress_struct& info = decompressor.info();
        read_header(info, jpeg);
        if (!is_grey(info) && !is_colour(info)) return std::nullopt;
        const EmbeddedProfile profile = embedded_profile(info);
        if (profile.present && !profile.to_srgb) return std::nullopt;
        const PhotoHeader header{
            {static_cast<int>(info.image_width), static_cast<int>(info.image_height)},
            valid_orientation(orientation_in_markers(info)),
            profile.present};
        check_photo_limits(header.stored_size, jpeg_decode_cost(jpeg), limits);
        const int reduction = reduction_for(header.upright_size(), LARGEST_JPEG_REDUCTION);
        const bool keep_grey = profile.present && is_grey(info);
        std::optional<PixelImage> fewer_scans;
        if (ending == JpegEnding::OWN_END_MARKER)
            fewer_scans = decode_from_fewer_scans(info, jpeg, reduction, keep_grey);
        PixelImage pixels = fewer_scans ? std::move(*fewer_scans)
                                        : decode_stored_pixels(info, reduction, keep_grey);
        if (profile.present) pixels = in_srgb(pixels, profile.to_srgb.get());
        return Photo{header.upright_size(), turned_upright(std::move(pixels), header.orientation)};
    } catch (const JpegFailure& failure) {
        throw refusal_for(report_of(failure.code, false));
    } catch (const std::bad_alloc&) {
        throw refusal_for(DecoderReport::OUT_OF_MEMORY);
    }
}

}  // namespace quillory
