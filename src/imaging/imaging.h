#pragma once

#include <QByteArray>
#include <QImage>

#include <string>
#include <vector>

#include "image_notes.h"
#include "photo.h"

// What the program asks of its imaging layer: photos decoded, previews made,
// pictures encoded as PNG and JPEG. Common JPEGs are decoded by the core
// (jpeg_decoding.h); everything else goes through libvips, which lives in a
// module loaded when first needed (module_table.h says why).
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

// The photo's preview: resized with a 3-lobe Lanczos filter to
// preview_size() of its full upright size, in pixels of a screen with
// `device_pixel_ratio` (twice as many each way at 2, for a sharp preview
// there; the image says so). Throws PhotoError on failure.
[[nodiscard]] QImage make_preview(const Photo& photo, qreal device_pixel_ratio = 1.0);

// `image` as a PNG file's bytes (8-bit RGB). Throws std::runtime_error on failure.
[[nodiscard]] QByteArray encode_png(const QImage& image, const ImageNotes& notes = {});

// `image` as a JPEG file's bytes at `quality` (1..100), without chroma
// subsampling so that thin coloured lines keep their colour.
// Throws std::runtime_error on failure.
[[nodiscard]] QByteArray encode_jpeg(const QImage& image, int quality,
                                     const ImageNotes& notes = {});

// Analyses a tiny JPEG and PNG made in memory as a photo is analysed, so that
// the user's first photo does not pay for loading libvips and for the first
// use of the decoders, the preview and the palette's tables. Never throws: a
// failure here shows again, and is reported, with a real photo.
void warm_up_imaging() noexcept;

}  // namespace quillory
