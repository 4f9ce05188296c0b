#include "shape_rasteriser.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quillory {

// Where a shape crosses one line of pixels, in pixel-centre coordinates along
// it: centres from reach_from to reach_to may be touched, and centres from
// uniform_from to uniform_to are all covered alike, by uniform_coverage.
struct ShapeRasteriser::Run {
    double reach_from;
    double reach_to;
    double uniform_from = 1.0;
    double uniform_to = 0.0;
    float uniform_coverage = 1.0f;
};

namespace {

QRgb to_rgb(Rgb colour)
{
    return qRgb(colour.red, colour.green, colour.blue);
}

// Mixes `colour` over the pixel by `coverage` (0..1), in 256ths: red and
// blue side by side in one multiplication, green in another, each channel
// rounded down as under + (over - under) * weight / 256 would be.
inline void blend(QRgb& pixel, QRgb colour, float coverage)
{
    if (coverage >= 1.0f) {
        pixel = colour;
        return;
    }
    const auto weight = static_cast<std::uint32_t>(coverage * 256.0f + 0.5f);
    const std::uint32_t rest = 256 - weight;
    const std::uint32_t red_blue =
        ((colour & 0xff00ffU) * weight + (pixel & 0xff00ffU) * rest) >> 8 & 0xff00ffU;
    const std::uint32_t green =
        ((colour & 0xff00U) * weight + (pixel & 0xff00U) * rest) >> 8 & 0xff00U;
    pixel = 0xff000000U | red_blue | green;
}

// A pixel is covered in proportion to how far its centre lies inside an
// edge, ramping over one pixel across the edge.
inline float edge_coverage(double inside_by)
{
    return static_cast<float>(std::clamp(inside_by + 0.5, 0.0, 1.0));
}

// Half the length of the chord at distance `offset` from the centre of a
// circle of `radius`; below zero when the chord misses the circle.
inline double half_chord(double radius, double offset)
{
    const double squared = radius * radius - offset * offset;
    return radius > 0 && squared >= 0 ? std::sqrt(squared) : -1.0;
}

int floor_index(double value)
{
    return static_cast<int>(std::floor(value));
}

}  // namespace

ShapeRasteriser::ShapeRasteriser(QImage& raster, int frame_width, int frame_height, int first_row)
    : raster_(raster),
      pixels_(reinterpret_cast<QRgb*>(raster.bits())),
      stride_(raster.bytesPerLine() / static_cast<std::ptrdiff_t>(sizeof(QRgb))),
      scale_(raster.devicePixelRatio()),
      half_width_(frame_width / 2.0),
      half_height_(frame_height / 2.0),
      first_row_(first_row)
{
}

QRectF ShapeRasteriser::draw(const Shape& shape)
{
    return std::visit([this](const auto& concrete) { return draw_shape(concrete); }, shape);
}

QPointF ShapeRasteriser::to_device(Point point) const
{
    return {(half_width_ + point.x) * scale_, (half_height_ - point.y) * scale_ - first_row_};
}

QRectF ShapeRasteriser::to_surface(const QRectF& device_rect) const
{
    return {device_rect.left() / scale_, (device_rect.top() + first_row_) / scale_,
            device_rect.width() / scale_, device_rect.height() / scale_};
}

QRectF ShapeRasteriser::draw_shape(const LineShape& line)
{
    const QPointF from = to_device(line.from);
    const QPointF to = to_device(line.to);
    const double radius = line.width * scale_ / 2;
    if (from.y() == to.y()) {
        fill_horizontal_capsule(from, to, radius, to_rgb(line.colour));
    } else if (from.x() == to.x()) {
        fill_vertical_capsule(from, to, radius, to_rgb(line.colour));
    } else {
        fill_sloped_capsule(from, to, radius, to_rgb(line.colour));
    }
    const double reach = radius + 1;
    return to_surface(QRectF(from, to).normalized().adjusted(-reach, -reach, reach, reach));
}

QRectF ShapeRasteriser::draw_shape(const DotShape& dot)
{
    const Ring disc{to_device(dot.centre), dot.diameter * scale_ / 2, -1.0};
    fill_ring(disc, to_rgb(dot.colour));
    const double reach = disc.outer + 1;
    return to_surface(QRectF(disc.centre - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach)));
}

QRectF ShapeRasteriser::draw_shape(const CircleShape& circle)
{
    const double half_width = circle.width * scale_ / 2;
    const double radius = circle.radius * scale_;
    const Ring ring{to_device(circle.centre), radius + half_width, radius - half_width};
    fill_ring(ring, to_rgb(circle.colour));
    const double reach = ring.outer + 1;
    return to_surface(QRectF(ring.centre - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach)));
}

// A horizontal line meets each row of pixels in one run, uniform along its
// straight part.
void ShapeRasteriser::fill_horizontal_capsule(QPointF from, QPointF to, double radius, QRgb colour)
{
    const double left = std::min(from.x(), to.x());
    const double right = std::max(from.x(), to.x());
    const double solid = radius - 0.5;
    const double reach = radius + 0.5;
    const int first_row = std::max(0, floor_index(from.y() - reach));
    const int last_row = std::min(raster_.height() - 1, floor_index(from.y() + reach));
    for (int y = first_row; y <= last_row; ++y) {
        const double offset = y + 0.5 - from.y();
        const double reach_half = half_chord(reach, offset);
        if (reach_half < 0) continue;
        const double solid_half = half_chord(solid, offset);
        const Run run = solid_half >= 0 ? Run{left - reach_half, right + reach_half,
                                              left - solid_half, right + solid_half}
                                        : Run{left - reach_half, right + reach_half, left, right,
                                              edge_coverage(radius - std::abs(offset))};
        const auto coverage_at = [&](int x) {
            const double centre = x + 0.5;
            const double beyond = centre - std::clamp(centre, left, right);
            return edge_coverage(radius - std::sqrt(beyond * beyond + offset * offset));
        };
        fill_run(pixels_ + y * stride_, 1, 0, raster_.width() - 1, run, colour, coverage_at);
    }
}

// A vertical line is drawn row by row as well, so that every write runs
// along memory. The rows beside its straight part all cross it alike: their
// coverage is worked out once, and only its round ends are measured pixel by
// pixel.
void ShapeRasteriser::fill_vertical_capsule(QPointF from, QPointF to, double radius, QRgb colour)
{
    const double x = from.x();
    const double top = std::min(from.y(), to.y());
    const double bottom = std::max(from.y(), to.y());
    const double reach = radius + 0.5;
    const int first_column = std::max(0, floor_index(x - reach));
    const int last_column = std::min(raster_.width() - 1, floor_index(x + reach));
    if (first_column > last_column) return;
    column_coverage_.clear();
    for (int column = first_column; column <= last_column; ++column) {
        column_coverage_.push_back(edge_coverage(radius - std::abs(column + 0.5 - x)));
    }
    // The columns the straight part covers whole.
    const auto whole = [](float coverage) { return coverage >= 1.0f; };
    const auto solid_begin = std::ranges::find_if(column_coverage_, whole);
    const auto solid_end = std::find_if_not(solid_begin, column_coverage_.end(), whole);
    const int solid_first = first_column + static_cast<int>(solid_begin - column_coverage_.begin());
    const int solid_count = static_cast<int>(solid_end - solid_begin);

    const int first_row = std::max(0, floor_index(top - reach));
    const int last_row = std::min(raster_.height() - 1, floor_index(bottom + reach));
    for (int y = first_row; y <= last_row; ++y) {
        QRgb* row = pixels_ + y * stride_;
        const double centre = y + 0.5;
        const double beyond = centre - std::clamp(centre, top, bottom);
        if (beyond != 0.0) {
            // A row of a round end: a row across a circle around the end point.
            const double reach_half = half_chord(reach, beyond);
            if (reach_half < 0) continue;
            const double solid_half = half_chord(radius - 0.5, beyond);
            const Run run{x - reach_half, x + reach_half, x - solid_half, x + solid_half};
            const auto coverage_at = [&](int column) {
                const double dx = column + 0.5 - x;
                return edge_coverage(radius - std::sqrt(dx * dx + beyond * beyond));
            };
            fill_run(row, 1, first_column, last_column, run, colour, coverage_at);
            continue;
        }
        for (int column = first_column; column <= last_column; ++column) {
            if (column == solid_first && solid_count > 0) {
                std::fill_n(row + column, solid_count, colour);
                column += solid_count - 1;
                continue;
            }
            const float coverage =
                column_coverage_[static_cast<std::size_t>(column - first_column)];
            if (coverage > 0.0f) blend(row[column], colour, coverage);
        }
    }
}

// Lines at other angles (no style draws them) take the plain road: every
// pixel of the bounding box is measured against the segment.
void ShapeRasteriser::fill_sloped_capsule(QPointF from, QPointF to, double radius, QRgb colour)
{
    const QRect box = QRectF(from, to)
                          .normalized()
                          .adjusted(-radius - 1, -radius - 1, radius + 1, radius + 1)
                          .toAlignedRect() &
                      raster_.rect();
    const QPointF along = to - from;
    const double length_squared = QPointF::dotProduct(along, along);
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const auto coverage_at = [&](int x) {
            const QPointF offset = QPointF(x + 0.5, y + 0.5) - from;
            const double t =
                std::clamp(QPointF::dotProduct(offset, along) / length_squared, 0.0, 1.0);
            const QPointF away = offset - along * t;
            return edge_coverage(radius - std::sqrt(QPointF::dotProduct(away, away)));
        };
        const Run run{box.left() + 0.5, box.right() + 0.5};
        fill_run(pixels_ + y * stride_, 1, box.left(), box.right(), run, colour, coverage_at);
    }
}

void ShapeRasteriser::fill_ring(const Ring& ring, QRgb colour)
{
    const double reach = ring.outer + 0.5;
    const double hole = ring.inner - 0.5;  // centres closer than this are untouched
    const int top = std::max(0, floor_index(ring.centre.y() - reach));
    const int bottom = std::min(raster_.height() - 1, floor_index(ring.centre.y() + reach));
    for (int y = top; y <= bottom; ++y) {
        const double dy = y + 0.5 - ring.centre.y();
        const double outer_half = half_chord(reach, dy);
        if (outer_half < 0) continue;
        const double hole_half = half_chord(hole, dy);
        if (hole_half > 0) {
            // The row crosses the hole: only the two arcs beside it are drawn.
            fill_ring_arc(ring, y, ring.centre.x() - outer_half, ring.centre.x() - hole_half,
                          colour);
            fill_ring_arc(ring, y, ring.centre.x() + hole_half, ring.centre.x() + outer_half,
                          colour);
        } else {
            fill_ring_arc(ring, y, ring.centre.x() - outer_half, ring.centre.x() + outer_half,
                          colour);
        }
    }
}

void ShapeRasteriser::fill_ring_arc(const Ring& ring, int y, double from_x, double to_x,
                                    QRgb colour)
{
    const double x = ring.centre.x();
    const double dy = y + 0.5 - ring.centre.y();
    // Pixels whose horizontal distance from the centre lies between these
    // are fully inside the ring.
    const double solid_outer = half_chord(ring.outer - 0.5, dy);
    const double solid_inner = std::max(half_chord(ring.inner + 0.5, dy), 0.0);
    Run run{from_x, to_x};
    const bool left_arc = to_x <= x;
    const bool right_arc = from_x >= x;
    // A chord through the hole's edge (not split into arcs) has no solid part
    // that could be filled in one go.
    const bool through_hole_edge = solid_inner > 0 && !left_arc && !right_arc;
    if (solid_outer > solid_inner && !through_hole_edge) {
        run.uniform_from = right_arc ? x + solid_inner : x - solid_outer;
        run.uniform_to = left_arc ? x - solid_inner : x + solid_outer;
    }
    const auto coverage_at = [&](int column) {
        const double dx = column + 0.5 - x;
        const double distance = std::sqrt(dx * dx + dy * dy);
        return edge_coverage(std::min(ring.outer - distance, distance - ring.inner));
    };
    fill_run(pixels_ + y * stride_, 1, 0, raster_.width() - 1, run, colour, coverage_at);
}

template <typename CoverageAt>
void ShapeRasteriser::fill_run(QRgb* start, std::ptrdiff_t step, int first, int last,
                               const Run& run, QRgb colour, const CoverageAt& coverage_at)
{
    // Pixel i has its centre at i + 0.5.
    const int reach_first = std::max(first, floor_index(run.reach_from));
    const int reach_last = std::min(last, floor_index(run.reach_to));
    const int uniform_first = std::max(reach_first, floor_index(run.uniform_from + 0.5));
    const int uniform_last = std::min(reach_last, floor_index(run.uniform_to - 0.5));
    const auto blend_edge = [&](int from, int to) {
        for (int index = from; index <= to; ++index) {
            const float coverage = coverage_at(index);
            if (coverage > 0.0f) blend(start[index * step], colour, coverage);
        }
    };
    if (uniform_first > uniform_last) {
        blend_edge(reach_first, reach_last);
        return;
    }
    blend_edge(reach_first, uniform_first - 1);
    if (run.uniform_coverage >= 1.0f && step == 1) {
        std::fill(start + uniform_first, start + uniform_last + 1, colour);
    } else {
        for (int index = uniform_first; index <= uniform_last; ++index) {
            blend(start[index * step], colour, run.uniform_coverage);
        }
    }
    blend_edge(uniform_last + 1, reach_last);
}

}  // namespace quillory
