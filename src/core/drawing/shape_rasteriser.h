#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>

#include <cstddef>
#include <span>

#include "drawing/display_list.h"

namespace quillory {

// Draws shapes given in the turtle frame onto an opaque RGB32 raster of a
// frame_width × frame_height surface (times the raster's device pixel ratio),
// with analytic antialiasing: each pixel is mixed by how much of it the shape
// covers, ramping over one pixel across every edge. Lines have round caps;
// circles are true circles.
//
// Its own rasteriser rather than QPainter's stroker: a random walk draws some
// 120,000 short thick lines, and stroking spent about 7 µs on each. Here the
// inside of a shape is filled run by run and only edge pixels are computed,
// and the coverage of a walk's lines, which come in a handful of kinds, is
// measured once for each kind.
class ShapeRasteriser {
public:
    // `raster` may be a band of a larger one: its first row is then the
    // larger raster's row `first_row`, and what falls outside it is left out.
    ShapeRasteriser(QImage& raster, int frame_width, int frame_height, int first_row = 0);

    // Draws one shape.
    void draw(const Shape& shape);

    // The surface rectangle (in frame pixels, top-left origin) drawing
    // `shape` may touch: apart from draw(), since drawing a whole picture at
    // once needs no such rectangle for each of its shapes.
    [[nodiscard]] QRectF reach_of(const Shape& shape) const;

    // Draws `shapes` in their order, each pixel as draw() of each would, but
    // leaves out an axis-parallel line each of whose pixels here a later
    // line covers whole (sets to its own colour). Returns how many it left
    // out. Uses a bit for each pixel of the raster while it draws.
    int draw_all(std::span<const Shape* const> shapes);

private:
    struct Run;  // where a shape crosses one row of pixels

    struct Ring {
        QPointF centre;  // device pixels
        double outer;    // radius of the outer edge
        double inner;    // radius of the hole's edge; below zero for a full disc
    };

    [[nodiscard]] QPointF to_device(Point point) const;
    [[nodiscard]] QRectF to_surface(const QRectF& device_rect) const;

    void draw_shape(const LineShape& line);
    void draw_shape(const DotShape& dot);
    void draw_shape(const CircleShape& circle);

    [[nodiscard]] QRectF reach_of_shape(const LineShape& line) const;
    [[nodiscard]] QRectF reach_of_shape(const DotShape& dot) const;
    [[nodiscard]] QRectF reach_of_shape(const CircleShape& circle) const;

    void fill_axis_capsule(QPointF from, QPointF to, double radius, QRgb colour);
    void fill_sloped_capsule(QPointF from, QPointF to, double radius, QRgb colour);
    void fill_ring(const Ring& ring, QRgb colour);
    void fill_ring_arc(const Ring& ring, int y, double from_x, double to_x, QRgb colour);

    // Mixes `colour` into the pixels first..last of `row`: those in the run's
    // solid part wholly, the others by coverage_at(index).
    template <typename CoverageAt>
    void fill_run(QRgb* row, int first, int last, const Run& run, QRgb colour,
                  const CoverageAt& coverage_at);

    QRgb* pixels_;
    std::ptrdiff_t stride_;  // pixels from one row to the next
    // The raster's size, kept: QImage's getters are calls into Qt, and
    // drawing a walk asks for them some hundred thousand times.
    int raster_width_;
    int raster_height_;
    double scale_;
    double half_width_;
    double half_height_;
    int first_row_;
};

}  // namespace quillory
