#include "files/recipe_rendering.h"

#include <QColor>
#include <QDateTime>
#include <QString>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "base/app_constants.h"
#include "drawing/shape_rasteriser.h"
#include "drawing/turtle_screen.h"
#include "files/banded_png.h"
#include "files/pdf_writer.h"
#include "files/postscript_writer.h"
#include "files/svg_writer.h"

namespace quillory {
namespace {

// The shapes that may touch each band of the drawing at `scale` ×, in
// drawing order: a band draws these alone, as the whole raster would draw
// every shape, instead of passing over the picture's every shape (an A2
// walk's 120,000 lines in each of 22 bands at 8 ×).
std::vector<std::vector<const Shape*>> shapes_by_band(const TurtleScreen& drawn, int scale,
                                                      Banding banding)
{
    const int height = drawn.height() * scale;
    const int band_count = (height + banding.band_rows - 1) / banding.band_rows;
    std::vector<std::vector<const Shape*>> bands(static_cast<std::size_t>(band_count));
    QImage surface(1, 1, QImage::Format_RGB32);  // for its scale: reach_of draws nothing
    surface.setDevicePixelRatio(scale);
    const ShapeRasteriser measurer(surface, drawn.width(), drawn.height());
    for (const Shape& shape : drawn.display_list()) {
        const QRectF reach = measurer.reach_of(shape);
        // A row more either way, whatever the rounding back to raster rows:
        // truncated, which is floor and ceiling give or take a row, and no
        // call into libm for each of a walk's 120,000 lines.
        const int top = static_cast<int>(reach.top() * scale) - 2;
        const int bottom = static_cast<int>(reach.bottom() * scale) + 2;
        if (bottom < 0 || top >= height) continue;
        const int last_band = std::min(bottom, height - 1) / banding.band_rows;
        for (int band = std::max(top, 0) / banding.band_rows; band <= last_band; ++band) {
            bands[static_cast<std::size_t>(band)].push_back(&shape);
        }
    }
    return bands;
}

// A title for a picture that has no file name: "Dot Art 2026-12-15 09:30:00".
std::string style_and_time(const std::string& style)
{
    const QString now =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return style + ' ' + now.toStdString();
}

}  // namespace

// Looks at what follows the last dot: "a.b.PNG" asks for PNG, while "picture." leaves an empty
// suffix and gets nothing.
std::optional<PictureFormat> picture_format_for(std::string_view file_name)
{
    const std::size_t dot = file_name.rfind('.');
    if (dot == std::string_view::npos) return std::nullopt;
    std::string suffix(file_name.substr(dot + 1));
    // The letter is taken as unsigned because std::tolower is undefined for negative values other
    // than EOF.
    std::ranges::transform(suffix, suffix.begin(),
                           [](unsigned char letter) { return std::tolower(letter); });
    if (suffix == "svg") return PictureFormat::SVG;
    if (suffix == "pdf") return PictureFormat::PDF;
    if (suffix == "png") return PictureFormat::PNG;
    if (suffix == "ps") return PictureFormat::POSTSCRIPT;
    return std::nullopt;
}

QByteArray render_recipe(const Recipe& recipe, PictureFormat format, int scale,
                         std::string_view title)
{
    TurtleScreen screen(recipe.width, recipe.height, CANVAS_BG, TurtleScreen::DisplayListOnly{});
    screen.set_auto_refresh(false);
    draw_recipe(screen, recipe);
    const std::string line = recipe_json(recipe);
    switch (format) {
        case PictureFormat::SVG:
            return QByteArray::fromStdString(svg_document(screen, line));
        case PictureFormat::PDF:
            return pdf_document(screen, line,
                                title.empty() ? style_and_time(recipe.style) : std::string(title));
        case PictureFormat::POSTSCRIPT:
            return QByteArray::fromStdString(postscript_document(screen, line));
        case PictureFormat::PNG:
            break;
    }
    const Banding banding = png_banding_for(screen.height() * scale);
    return drawing_png(screen, scale, line, banding);
}

QByteArray drawing_png(const TurtleScreen& drawn, int scale, std::string_view recipe,
                       Banding banding)
{
    const Rgb background = drawn.background();
    const QColor fill(background.red, background.green, background.blue);
    banding.band_rows = std::max(banding.band_rows, 1);
    const std::vector<std::vector<const Shape*>> bands = shapes_by_band(drawn, scale, banding);
    const auto draw_band = [&](QImage& band, int first_row) {
        band.setDevicePixelRatio(scale);
        band.fill(fill);
        ShapeRasteriser rasteriser(band, drawn.width(), drawn.height(), first_row);
        const auto index = static_cast<std::size_t>(first_row / banding.band_rows);
        // Dropping the lines later ones hide: a walk paints each pixel some
        // 36 times over.
        static_cast<void>(rasteriser.draw_all(bands[index]));
    };
    return banded_png(drawn.width() * scale, drawn.height() * scale,
                      {.dots_per_inch = 72.0 * scale, .recipe = recipe}, draw_band, banding);
}

}  // namespace quillory
