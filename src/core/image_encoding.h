#pragma once

#include <QByteArray>
#include <QImage>

namespace quillory {

// `image` as a PNG file's bytes (8-bit RGB). Throws std::runtime_error on failure.
[[nodiscard]] QByteArray encode_png(const QImage& image);

// `image` as a JPEG file's bytes at `quality` (1..100), without chroma
// subsampling so that thin coloured lines keep their colour.
// Throws std::runtime_error on failure.
[[nodiscard]] QByteArray encode_jpeg(const QImage& image, int quality);

}  // namespace quillory
