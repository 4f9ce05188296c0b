// Photos decoded by the core where it can, by the imaging module otherwise.
#include "photo_loading.h"

#include <optional>
#include <utility>

#include "module_table.h"
#include "photo/decode_rules.h"
#include "photo/jpeg_decoding.h"
#include "photo/photo_file.h"

namespace quillory {

namespace {

// Decodes in the imaging module what the core does not (see decode_photo).
Photo decode_in_module(std::vector<unsigned char>& file, const DecodeLimits& limits)
{
    Photo photo;
    call_module<PhotoError>(&photo_module, &PhotoModule::decode_photo, file, limits, photo);
    return photo;
}

}  // namespace

Photo load_photo(const std::string& path)
{
    // As decode_photo, from a buffer the file is read into without clearing it first.
    PhotoFileBytes file = read_photo_file_bytes(path, JPEG_END_MARKER.size());
    if (photo_format(file.bytes()) == PhotoFormat::JPEG) {
        const JpegEnding ending = end_with_end_marker(file);
        if (std::optional<Photo> photo = decode_common_jpeg(file.bytes(), {}, ending))
            return std::move(*photo);
    }
    std::vector<unsigned char> copy(file.bytes().begin(), file.bytes().end());
    return decode_in_module(copy, {});
}

Photo decode_photo(std::vector<unsigned char> file, const DecodeLimits& limits)
{
    // Most photos never need libvips loaded: see decode_common_jpeg.
    if (photo_format(file) == PhotoFormat::JPEG) {
        const JpegEnding ending = end_with_end_marker(file);
        if (std::optional<Photo> photo = decode_common_jpeg(file, limits, ending))
            return std::move(*photo);
    }
    return decode_in_module(file, limits);
}

}  // namespace quillory
