/*
 * Shapes are kept in a display list in drawing order and painted onto the raster at an update,
 * which takes up where the previous one stopped. With auto refresh on, adding a shape or setting
 * the background updates at once; with it off, both wait until update() is called. A new
 * background makes the next update repaint the whole list.
 */
#include "turtle_screen.h"

#include <QColor>
#include "shape_rasteriser.h"

namespace quillory {

TurtleScreen::TurtleScreen(int width, int height, Rgb background, qreal device_pixel_ratio)
    : width_(width),
      height_(height),
      background_(background),
      raster_(QSize(width, height) * device_pixel_ratio, QImage::Format_RGB32)
{
    // ShapeRasteriser reads its scale from this ratio: at 2, a screen of 400 × 300 has a raster of
    // 800 × 600 pixels.
    raster_.setDevicePixelRatio(device_pixel_ratio);
    raster_.fill(QColor(background.red, background.green, background.blue));
}

void TurtleScreen::set_background(Rgb colour)
{
    background_ = colour;
    background_changed_ = true;
    if (auto_refresh_) {
        update();
    }
}

void TurtleScreen::set_auto_refresh(bool enabled)
{
    auto_refresh_ = enabled;
}

void TurtleScreen::add(const Shape& shape)
{
    display_list_.push_back(shape);
    if (auto_refresh_) {
        update();
    }
}

void TurtleScreen::set_update_listener(UpdateListener listener)
{
    update_listener_ = std::move(listener);
}

void TurtleScreen::update()
{
    const QRect changed = rasterise_pending_shapes();
    if (update_listener_) {
        update_listener_(changed);
    }
}

QRect TurtleScreen::rasterise_pending_shapes()
{
    const QRect surface(0, 0, width_, height_);
    QRectF touched;
    if (background_changed_) {
        // A new background lies under everything, so the raster starts over.
        raster_.fill(QColor(background_.red, background_.green, background_.blue));
        // Counting from zero again makes the loop below redraw the shapes that the fill has just
        // erased.
        rasterised_count_ = 0;
        background_changed_ = false;
        touched = surface;
    }
    if (rasterised_count_ < display_list_.size()) {
        ShapeRasteriser rasteriser(raster_, width_, height_);
        for (; rasterised_count_ < display_list_.size(); ++rasterised_count_) {
            touched |= rasteriser.draw(display_list_[rasterised_count_]);
        }
    }
    return touched.toAlignedRect() & surface;
}

}  // namespace quillory
