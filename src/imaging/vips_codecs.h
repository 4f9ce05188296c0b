#pragma once

#include <QByteArray>
#include <QImage>

#include <vector>

#include "encoding_table.h"
#include "photo/photo.h"
#include "photo/pixel_image.h"

// The imaging module's own work through libvips. Only the module compiles
// these; the program reaches them through imaging.h, loading libvips when a
// photo or a save first needs it.
namespace quillory {

// What decode_photo (photo_loading.h) and imaging.h's make_preview,
// encode_png and encode_jpeg promise, done with libvips; they throw as those
// do.
[[nodiscard]] Photo decode_photo_with_vips(std::vector<unsigned char> file,
                                           const DecodeLimits& limits);
// `size` is the preview's in pixels.
[[nodiscard]] PixelImage make_preview_with_vips(const Photo& photo, ImageSize size);
[[nodiscard]] QByteArray encode_png_with_vips(const QImage& image, const EncodingNotes& notes);
[[nodiscard]] QByteArray encode_jpeg_with_vips(const QImage& image, int quality,
                                               const EncodingNotes& notes);

}  // namespace quillory
