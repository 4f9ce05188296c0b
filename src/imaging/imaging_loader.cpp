// The Qt side of the imaging layer: previews and encodings through the
// libvips module, and the module's reports turned back into the exceptions
// each function promises.
#include "imaging.h"

#include <QByteArray>
#include <QSizeF>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "drawing/qt_pixel_image.h"
#include "encoding_table.h"
#include "files/recipe_embedding.h"
#include "module_table.h"
#include "palette/palette.h"

namespace quillory {

QImage make_preview(const Photo& photo, qreal device_pixel_ratio)
{
    const ImageSize shown = preview_size(photo.upright_size.width, photo.upright_size.height);
    // Rounded to whole pixels: 301 x 200 at a ratio of 1.5 gives 451.5 x 300, so 452 x 300.
    // expandedTo() keeps each side at 1 or more, as a very thin photo could round to 0.
    const QSize pixels =
        (QSizeF(shown.width, shown.height) * device_pixel_ratio).toSize().expandedTo({1, 1});
    PixelImage preview;
    // A module that cannot be loaded and a failed resize both arrive as PhotoError.
    call_module<PhotoError>(&photo_module, &PhotoModule::make_preview, photo,
                            ImageSize{pixels.width(), pixels.height()}, preview);
    QImage shown_preview = to_qimage(std::move(preview));
    // Changes no pixels: it tells Qt to draw the image at its pixel size divided by the ratio.
    shown_preview.setDevicePixelRatio(device_pixel_ratio);
    return shown_preview;
}

QByteArray encode_png(const QImage& image, const ImageNotes& notes)
{
    // The XMP field stays empty, since a PNG carries its recipe in a text chunk.
    const EncodingNotes written{notes.dots_per_inch, notes.recipe, {}};
    QByteArray bytes;
    call_module<std::runtime_error>(&encoding_module, &EncodingModule::encode_png, image, written,
                                    bytes);
    return bytes;
}

QByteArray encode_jpeg(const QImage& image, int quality, const ImageNotes& notes)
{
    // `written` only views this string, so it needs a name and must live until the module returns.
    // With no recipe the packet is empty and the module sets no XMP.
    const std::string packet =
        notes.recipe.empty() ? std::string() : recipe_xmp_packet(notes.recipe);
    const EncodingNotes written{notes.dots_per_inch, {}, packet};
    QByteArray bytes;
    call_module<std::runtime_error>(&encoding_module, &EncodingModule::encode_jpeg, image, quality,
                                    written, bytes);
    return bytes;
}

void warm_up_imaging() noexcept
{
    try {
        // Multiplying by 4 spreads 0..63 over 0..252, which fits a colour channel.
        QImage swatch(64, 64, QImage::Format_RGB32);
        for (int y = 0; y < swatch.height(); ++y) {
            for (int x = 0; x < swatch.width(); ++x) swatch.setPixel(x, y, qRgb(x * 4, y * 4, 128));
        }
        // Both formats are needed: a JPEG may be decoded by the core alone, while a PNG takes the
        // path through the module.
        for (const QByteArray& file : {encode_jpeg(swatch, 90), encode_png(swatch)}) {
            const Photo photo = decode_photo({file.begin(), file.end()});
            (void)make_preview(photo);
            (void)extract_palette(photo);
        }
    } catch (...) {
    }
}

}  // namespace quillory
