#include "recipe_rendering.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "app_constants.h"
#include "image_encoding.h"
#include "postscript_writer.h"
#include "turtle_screen.h"
#include "vector_documents.h"

namespace quillory {
namespace {

// The drawing as a PNG at `scale` × its pixels, rasterised from the finished
// display list in one pass (which a large raster splits into bands drawn at
// once; the generators bring their shapes to a screen a few at a time).
QByteArray png_of(const TurtleScreen& drawn, int scale, const std::string& recipe)
{
    const ImageNotes notes{.dots_per_inch = 72.0 * scale, .recipe = recipe};
    TurtleScreen print(drawn.width(), drawn.height(), drawn.background(), scale);
    print.set_auto_refresh(false);
    for (const Shape& shape : drawn.display_list()) print.add(shape);
    print.update();
    return encode_png(print.raster(), notes);
}

}  // namespace

std::optional<PictureFormat> picture_format_for(std::string_view file_name)
{
    const std::size_t dot = file_name.rfind('.');
    if (dot == std::string_view::npos) return std::nullopt;
    std::string suffix(file_name.substr(dot + 1));
    std::ranges::transform(suffix, suffix.begin(),
                           [](unsigned char letter) { return std::tolower(letter); });
    if (suffix == "svg") return PictureFormat::Svg;
    if (suffix == "pdf") return PictureFormat::Pdf;
    if (suffix == "png") return PictureFormat::Png;
    if (suffix == "ps") return PictureFormat::PostScript;
    return std::nullopt;
}

QByteArray render_recipe(const Recipe& recipe, PictureFormat format, int scale)
{
    TurtleScreen screen(recipe.width, recipe.height, CANVAS_BG, TurtleScreen::DisplayListOnly{});
    screen.set_auto_refresh(false);
    draw_recipe(screen, recipe);
    const std::string line = recipe_json(recipe);
    switch (format) {
        case PictureFormat::Svg:
            return QByteArray::fromStdString(svg_document(screen, line));
        case PictureFormat::Pdf:
            return pdf_document(screen, line);
        case PictureFormat::PostScript:
            return QByteArray::fromStdString(postscript_document(screen, line));
        case PictureFormat::Png:
            break;
    }
    return png_of(screen, scale, line);
}

}  // namespace quillory
