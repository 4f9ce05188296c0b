#pragma once

#include <QByteArray>
#include <QImage>

#include "files/image_notes.h"
#include "photo/photo.h"
#include "photo_loading.h"

// What the program asks of its imaging layer: photos decoded (photo_loading.h,
// which needs no Qt), previews made, pictures encoded as PNG and JPEG. The
// libvips work lives in a module loaded when first needed (module_table.h
// says why).
namespace quillory {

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
