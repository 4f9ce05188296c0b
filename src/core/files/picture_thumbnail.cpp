/*
 * Makes small images from a display list, a recipe or PNG bytes. A recipe is drawn on a
 * TurtleScreen, whose display list then takes the same path as any other; a PNG is decoded and
 * scaled instead. Both paths get their height from height_for.
 */
#include "files/picture_thumbnail.h"

#include <QColor>

#include <cmath>

#include "drawing/shape_rasteriser.h"
#include "drawing/turtle_screen.h"

namespace quillory {
namespace {

int height_for(int width, int frame_width, int frame_height)
{
    // 196 wide for a 980 × 700 frame gives 140. A very flat frame could round to 0, hence the
    // minimum of one row.
    return std::max(1, static_cast<int>(std::lround(double(width) * frame_height / frame_width)));
}

}  // namespace

QImage thumbnail_of_shapes(const DisplayList& shapes, int frame_width, int frame_height, int width)
{
    const double scale = double(width) / frame_width;
    QImage raster(width, height_for(width, frame_width, frame_height), QImage::Format_RGB32);
    raster.fill(QColor(CANVAS_BG.red, CANVAS_BG.green, CANVAS_BG.blue));
    // The rasteriser draws the frame at the raster's pixel ratio.
    raster.setDevicePixelRatio(scale);
    ShapeRasteriser rasteriser(raster, frame_width, frame_height);
    for (const Shape& shape : shapes) rasteriser.draw(shape);
    // At the drawing ratio of 0.2 a 196-pixel image would count as 980 units wide to whoever
    // paints it.
    raster.setDevicePixelRatio(1.0);
    return raster;
}

QImage thumbnail_of_recipe(const Recipe& recipe, int width)
{
    TurtleScreen screen(recipe.width, recipe.height, CANVAS_BG, TurtleScreen::DisplayListOnly{});
    screen.set_auto_refresh(false);
    draw_recipe(screen, recipe);
    return thumbnail_of_shapes(screen.display_list(), recipe.width, recipe.height, width);
}

QImage thumbnail_of_png(std::span<const unsigned char> png, int width)
{
    QImage full;
    if (!full.loadFromData(png.data(), static_cast<int>(png.size()), "PNG")) return {};
    // The height already carries the proportion, so scaling may ignore it and hit the exact size.
    const int height = height_for(width, full.width(), full.height());
    return full.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

}  // namespace quillory
