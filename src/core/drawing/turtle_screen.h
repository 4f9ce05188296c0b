#pragma once

#include <QImage>
#include <QRect>

#include <cstddef>
#include <functional>

#include "base/colour.h"
#include "drawing/display_list.h"

namespace quillory {

// A drawing surface in the turtle frame (origin in the centre, y up, one unit
// one pixel). It keeps everything drawn as a display list and an antialiased
// raster of it; the raster only ever receives what is new since the previous
// update, so an update costs in proportion to what was drawn since.
// Colours are always 8-bit triples, so there is no colour mode to choose.
class TurtleScreen {
public:
    // A width × height surface filled with `background`; the raster holds
    // width × height pixels times `device_pixel_ratio` for sharp HiDPI output.
    TurtleScreen(int width, int height, Rgb background, qreal device_pixel_ratio = 1.0);

    // A surface that only records its display list and keeps no raster (an
    // empty image): for writing vector files, where pixels would be wasted.
    struct DisplayListOnly {};
    TurtleScreen(int width, int height, Rgb background, DisplayListOnly);
    TurtleScreen(const TurtleScreen&) = delete;
    TurtleScreen& operator=(const TurtleScreen&) = delete;

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] Rgb background() const { return background_; }

    // Fills the whole surface with `colour`, under everything drawn so far.
    void set_background(Rgb colour);

    // With auto refresh on (the default), every drawing operation reaches the
    // view at once; with it off, drawing only records and update() shows it.
    void set_auto_refresh(bool enabled);

    // Rasterises what was added since the previous update and tells the
    // listener which surface rectangle changed.
    void update();

    // Appends a shape to the display list (turtles call this).
    void add(const Shape& shape);

    // Makes room for `count` more shapes, so that a drawing that knows its
    // size never moves the display list while it draws.
    void reserve_for(std::size_t count);

    [[nodiscard]] const DisplayList& display_list() const { return display_list_; }
    // The raster, filled with the background when first drawn on or asked
    // for: a window that shows its empty surface paints the colour itself
    // (see shows_background_only) and leaves the raster's memory untouched
    // until the first drawing.
    [[nodiscard]] const QImage& raster() const;
    // Whether nothing has reached the raster yet: the surface is its
    // background colour alone.
    [[nodiscard]] bool shows_background_only() const { return !raster_filled_; }

    // Told after each update which rectangle of the surface changed, in
    // surface pixels with the origin at the top-left corner.
    using UpdateListener = std::function<void(const QRect& changed)>;
    void set_update_listener(UpdateListener listener);

private:
    QRect rasterise_pending_shapes();
    void fill_raster() const;

    int width_;
    int height_;
    Rgb background_;
    bool auto_refresh_ = true;
    bool background_changed_ = false;
    DisplayList display_list_;
    std::size_t rasterised_count_ = 0;
    // Filled on first use (raster() is const to those who look at it).
    mutable QImage raster_;
    mutable bool raster_filled_ = false;
    UpdateListener update_listener_;
};

}  // namespace quillory
