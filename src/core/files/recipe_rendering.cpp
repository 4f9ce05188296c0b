#include "files/recipe_rendering.h"

#include <QColor>
#include <QDateTime>
#include <QString>

#include <algorithm>
#include <cctype>
#include <string>

#include "base/app_constants.h"
#include "base/huge_page_block.h"
#include "drawing/shape_rasteriser.h"
#include "drawing/turtle_screen.h"
#include "files/pdf_writer.h"
#include "files/png_stream_writer.h"
#include "files/postscript_writer.h"
#include "files/svg_writer.h"

namespace quillory {
namespace {

// Rows of raster drawn at a time: 16 MB at 16 ×, where the whole raster
// would be 700 MB.
constexpr int BAND_ROWS = 256;

// The drawing as a PNG at `scale` × its pixels, drawn and compressed a band
// of rows at a time, each band taking every shape in order: memory stays at
// one band and the compressed file, whatever the scale. The band is one block
// of huge pages, touched first by its fill and reused for every band.
QByteArray png_of(const TurtleScreen& drawn, int scale, const std::string& recipe)
{
    const int width = drawn.width() * scale;
    const int height = drawn.height() * scale;
    const Rgb background = drawn.background();
    const qsizetype row_bytes = qsizetype{width} * 4;
    const HugePageBlock memory(static_cast<std::size_t>(row_bytes * std::min(BAND_ROWS, height)));
    PngStreamWriter png(width, height, {.dots_per_inch = 72.0 * scale, .recipe = recipe});
    for (int first_row = 0; first_row < height; first_row += BAND_ROWS) {
        const int rows = std::min(BAND_ROWS, height - first_row);
        QImage band(memory.data(), width, rows, row_bytes, QImage::Format_RGB32);
        band.setDevicePixelRatio(scale);
        band.fill(QColor(background.red, background.green, background.blue));
        ShapeRasteriser rasteriser(band, drawn.width(), drawn.height(), first_row);
        for (const Shape& shape : drawn.display_list()) rasteriser.draw(shape);
        png.add_rows(band);
    }
    return png.finish();
}

// A title for a picture that has no file name: "Dot Art 2026-12-15 09:30:00".
std::string style_and_time(const std::string& style)
{
    const QString now =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return style + ' ' + now.toStdString();
}

}  // namespace

std::optional<PictureFormat> picture_format_for(std::string_view file_name)
{
    const std::size_t dot = file_name.rfind('.');
    if (dot == std::string_view::npos) return std::nullopt;
    std::string suffix(file_name.substr(dot + 1));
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
    return png_of(screen, scale, line);
}

}  // namespace quillory
