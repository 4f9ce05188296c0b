#pragma once

#include <QByteArray>
#include <QImage>

#include <span>
#include <string>
#include <vector>

#include "image_encoding.h"
#include "photo.h"

// The imaging module's own work through libvips. Only the module compiles
// these; the program reaches them through imaging_module.h, loading libvips
// when a photo or a save first needs it.
namespace quillory {

// What decode_photo, make_preview, encode_png, encode_jpeg and
// recipe_text_in promise, done with libvips; they throw as those do.
[[nodiscard]] Photo decode_photo_with_vips(std::vector<unsigned char> file,
                                           const DecodeLimits& limits);
// `size` is the preview's in pixels.
[[nodiscard]] QImage make_preview_with_vips(const Photo& photo, QSize size);
[[nodiscard]] QByteArray encode_png_with_vips(const QImage& image, const ImageNotes& notes);
[[nodiscard]] QByteArray encode_jpeg_with_vips(const QImage& image, int quality,
                                               const ImageNotes& notes);
// The recipe line in an exported PNG's text chunk or JPEG's XMP packet.
[[nodiscard]] std::string recipe_in_image_with_vips(std::span<const unsigned char> file);

}  // namespace quillory
