#pragma once

#include <QImage>

#include "photo/pixel_image.h"

// Where the core's own images meet Qt's: the one place that turns a
// PixelImage (a photo's pixels, a preview) into a QImage.
namespace quillory {

// A QImage that reads `image`'s pixels where they are, without copying them:
// Format_Grayscale8, Format_RGB888 or Format_RGBA8888 by its channels. Valid
// while `image` lives unchanged; a copy that is written to detaches. Null for
// an empty image.
[[nodiscard]] QImage qimage_view(const PixelImage& image);

// A QImage that takes `image`'s pixels over, without copying them, and frees
// them when its last copy goes. Null for an empty image.
[[nodiscard]] QImage to_qimage(PixelImage image);

}  // namespace quillory
