#pragma once

#include <optional>
#include <span>

#include "photo/decode_rules.h"
#include "photo/photo.h"

namespace quillory {

// Decodes the JPEGs nearly every photo is (8-bit YCbCr, RGB or grey, with no
// colour profile or one of the same colour space) straight through
// libjpeg-turbo and LittleCMS, as decode_photo promises: reduced while it
// decodes, upright by its EXIF orientation, in sRGB, data that ends early
// refused. Returns nullopt for any other JPEG (CMYK, an odd profile), which
// the imaging module then decodes. Throws PhotoError like decode_photo.
// `jpeg` must end with its end marker (see end_with_end_marker); `ending`
// says whether the file had its own. Only then are a progressive JPEG's
// scans that cannot change the reduced pixels passed over undecoded: a file
// without one may be cut short, which only decoding its last scan finds.
[[nodiscard]] std::optional<Photo> decode_common_jpeg(
    std::span<const unsigned char> jpeg, const DecodeLimits& limits,
    JpegEnding ending = JpegEnding::END_MARKER_ADDED);

// The EXIF orientation in the data of a JPEG's APP1 marker as written (any
// 16-bit number; valid_orientation judges it), or 1 (upright) when it holds
// no EXIF or no orientation.
[[nodiscard]] int exif_orientation(std::span<const unsigned char> app1);

}  // namespace quillory
