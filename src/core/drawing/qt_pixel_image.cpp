/*
 * Wraps a PixelImage's buffer as a QImage, either borrowed from the caller or handed over together
 * with its owner. Both ways pass the image's own row length, since QImage would otherwise assume
 * rows padded to 32 bits.
 */
#include "drawing/qt_pixel_image.h"

#include <memory>
#include <utility>

namespace quillory {
namespace {

QImage::Format format_of(const PixelImage& image)
{
    switch (image.channels()) {
        case 1:
            return QImage::Format_Grayscale8;
        case 4:
            return QImage::Format_RGBA8888;
        default:
            return QImage::Format_RGB888;
    }
}

}  // namespace

QImage qimage_view(const PixelImage& image)
{
    if (image.empty()) return {};
    return {image.data(), image.width(), image.height(),
            static_cast<qsizetype>(image.bytes_per_line()), format_of(image)};
}

QImage to_qimage(PixelImage image)
{
    if (image.empty()) return {};
    // On the heap the owner outlives this call, and its address is what the cleanup function gets
    // back to delete.
    auto owned = std::make_unique<PixelImage>(std::move(image));
    QImage view(
        owned->data(), owned->width(), owned->height(),
        static_cast<qsizetype>(owned->bytes_per_line()), format_of(*owned),
        [](void* pixels) {
            const std::unique_ptr<PixelImage> freed(static_cast<PixelImage*>(pixels));
        },
        owned.get());
    // Released only once the QImage exists; earlier, an exception would leak the pixels.
    owned.release();  // the image frees it now
    return view;
}

}  // namespace quillory
