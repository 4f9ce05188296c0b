#include "drawing/turtle_screen.h"

#include <QColor>

#include <future>

#include "base/huge_page_block.h"
#include "drawing/shape_rasteriser.h"

namespace quillory {
namespace {

// A print-size raster with much to draw (a replay at 4 ×) is drawn in two
// bands of rows at once, each band taking every shape in order; the window's
// own raster, drawn a little at a time, never comes near this.
constexpr qint64 BANDED_RASTER_PIXELS = 4'000'000;
constexpr std::size_t BANDED_SHAPES = 1'000;

// Draws shapes first..end of `shapes` into rows first_row..first_row + rows
// of `raster`, which the band shares; returns the surface area touched.
QRectF draw_band(QImage& raster, int first_row, int rows, int width, int height,
                 const DisplayList& shapes, std::size_t first)
{
    QImage band(raster.bits() + first_row * raster.bytesPerLine(), raster.width(), rows,
                raster.bytesPerLine(), raster.format());
    band.setDevicePixelRatio(raster.devicePixelRatio());
    ShapeRasteriser rasteriser(band, width, height, first_row);
    QRectF touched;
    for (std::size_t index = first; index < shapes.size(); ++index) {
        rasteriser.draw(shapes[index]);
        touched |= rasteriser.reach_of(shapes[index]);
    }
    return touched;
}

}  // namespace

TurtleScreen::TurtleScreen(int width, int height, Rgb background, qreal device_pixel_ratio)
    : width_(width),
      height_(height),
      background_(background),
      raster_(QSize(width, height) * device_pixel_ratio, QImage::Format_RGB32)
{
    raster_.setDevicePixelRatio(device_pixel_ratio);
}

TurtleScreen::TurtleScreen(int width, int height, Rgb background, DisplayListOnly)
    : width_(width), height_(height), background_(background)
{
}

void TurtleScreen::set_background(Rgb colour)
{
    if (colour == background_) return;
    background_ = colour;
    background_changed_ = true;
    if (auto_refresh_) {
        update();
    }
}

const QImage& TurtleScreen::raster() const
{
    if (!raster_filled_) fill_raster();
    return raster_;
}

void TurtleScreen::fill_raster() const
{
    raster_.fill(QColor(background_.red, background_.green, background_.blue));
    raster_filled_ = true;
}

void TurtleScreen::set_auto_refresh(bool enabled)
{
    auto_refresh_ = enabled;
}

void TurtleScreen::reserve_for(std::size_t count)
{
    const Shape* const before = display_list_.data();
    display_list_.reserve(display_list_.size() + count);
    // A walk's list runs to megabytes, filled once and then read by every
    // band that draws it: 2 MiB pages fault and miss the TLB far less often
    // than 4 KiB ones (an A2 walk's 4 × PNG came a seventh sooner).
    if (display_list_.data() != before) {
        advise_huge_pages(display_list_.data(), display_list_.capacity() * sizeof(Shape));
    }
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
    if (raster_.isNull()) {
        rasterised_count_ = display_list_.size();
        return surface;
    }
    if (background_changed_ || !raster_filled_) {
        // A new background lies under everything, so the raster starts over.
        fill_raster();
        rasterised_count_ = 0;
        background_changed_ = false;
        touched = surface;
    }
    const std::size_t pending = display_list_.size() - rasterised_count_;
    const qint64 pixels = qint64(raster_.width()) * raster_.height();
    if (pending >= BANDED_SHAPES && pixels >= BANDED_RASTER_PIXELS) {
        const int upper_rows = raster_.height() / 2;
        (void)raster_.bits();  // detached once, before both bands share its memory
        auto upper = std::async(std::launch::async, [&] {
            return draw_band(raster_, 0, upper_rows, width_, height_, display_list_,
                             rasterised_count_);
        });
        touched |= draw_band(raster_, upper_rows, raster_.height() - upper_rows, width_, height_,
                             display_list_, rasterised_count_);
        touched |= upper.get();
    } else if (pending > 0) {
        touched |= draw_band(raster_, 0, raster_.height(), width_, height_, display_list_,
                             rasterised_count_);
    }
    rasterised_count_ = display_list_.size();
    return touched.toAlignedRect() & surface;
}

}  // namespace quillory
