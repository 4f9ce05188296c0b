#pragma once

#include <string>
#include <vector>

#include "photo/photo.h"

// Photos decoded as the program reads them, with no Qt: the part of the
// imaging layer (imaging.h) that a program taking only palettes links.
// Common JPEGs are decoded by the core (jpeg_decoding.h); everything else
// goes through libvips, in the module loaded when first needed
// (module_table.h says why).
namespace quillory {

// Decodes the JPEG or PNG file at `path` (a path in the system's encoding)
// at reduced size (JPEGs shrink while they load), applying its EXIF
// orientation and converting any embedded colour profile to sRGB. Throws
// PhotoError when the file is missing, unreadable, no regular file (see
// read_photo_file), or when decode_photo refuses its content.
[[nodiscard]] Photo load_photo(const std::string& path);

// Decodes a JPEG or PNG file's content as load_photo does. Throws PhotoError
// when it is no JPEG or PNG, when its data ends before the image does (a
// missing end marker alone is no fault), when it is damaged, or when it is
// beyond `limits`.
[[nodiscard]] Photo decode_photo(std::vector<unsigned char> file, const DecodeLimits& limits = {});

}  // namespace quillory
