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

// Mixes `colour` over the pixel by `weight` 256ths: red and blue side by
// side in one multiplication, green in another, each channel rounded down as
// under + (over - under) * weight / 256 would be.
inline void blend_by_weight(QRgb& pixel, QRgb colour, std::uint32_t weight)
{
    const std::uint32_t rest = 256 - weight;
    const std::uint32_t red_blue =
        ((colour & 0xff00ffU) * weight + (pixel & 0xff00ffU) * rest) >> 8 & 0xff00ffU;
    const std::uint32_t green =
        ((colour & 0xff00U) * weight + (pixel & 0xff00U) * rest) >> 8 & 0xff00U;
    pixel = 0xff000000U | red_blue | green;
}

// Sets the pixels from `first` up to `end` to `colour`, four at a time: a
// compiler at this build's optimisation level fills them one by one. A run
// not a multiple of four ends with four that overlap the ones before, which
// setting twice leaves alike.
inline void fill_pixels(QRgb* first, QRgb* end, QRgb colour)
{
    using Four [[gnu::vector_size(16), gnu::aligned(4), gnu::may_alias]] = QRgb;
    if (end - first < 4) {
        for (QRgb* pixel = first; pixel < end; ++pixel) *pixel = colour;
        return;
    }
    const Four four = {colour, colour, colour, colour};
    for (; end - first > 4; first += 4) *reinterpret_cast<Four*>(first) = four;
    *reinterpret_cast<Four*>(end - 4) = four;
}

// The 256ths a pixel of `coverage` (0..1) is mixed by.
inline std::uint32_t weight_of(float coverage)
{
    return coverage >= 1.0f ? 256U : static_cast<std::uint32_t>(coverage * 256.0f + 0.5f);
}

// Mixes `colour` over the pixel by `coverage` (0..1).
inline void blend(QRgb& pixel, QRgb colour, float coverage)
{
    if (coverage >= 1.0f) {
        pixel = colour;
        return;
    }
    blend_by_weight(pixel, colour, weight_of(coverage));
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

void ShapeRasteriser::draw(const Shape& shape)
{
    std::visit([this](const auto& concrete) { draw_shape(concrete); }, shape);
}

QRectF ShapeRasteriser::reach_of(const Shape& shape) const
{
    return std::visit([this](const auto& concrete) { return reach_of_shape(concrete); }, shape);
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

void ShapeRasteriser::draw_shape(const LineShape& line)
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
}

void ShapeRasteriser::draw_shape(const DotShape& dot)
{
    fill_ring({to_device(dot.centre), dot.diameter * scale_ / 2, -1.0}, to_rgb(dot.colour));
}

void ShapeRasteriser::draw_shape(const CircleShape& circle)
{
    const double half_width = circle.width * scale_ / 2;
    const double radius = circle.radius * scale_;
    fill_ring({to_device(circle.centre), radius + half_width, radius - half_width},
              to_rgb(circle.colour));
}

QRectF ShapeRasteriser::reach_of_shape(const LineShape& line) const
{
    const double reach = line.width * scale_ / 2 + 1;
    return to_surface(QRectF(to_device(line.from), to_device(line.to))
                          .normalized()
                          .adjusted(-reach, -reach, reach, reach));
}

QRectF ShapeRasteriser::reach_of_shape(const DotShape& dot) const
{
    const double reach = dot.diameter * scale_ / 2 + 1;
    return to_surface(
        QRectF(to_device(dot.centre) - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach)));
}

QRectF ShapeRasteriser::reach_of_shape(const CircleShape& circle) const
{
    const double reach = circle.radius * scale_ + circle.width * scale_ / 2 + 1;
    return to_surface(
        QRectF(to_device(circle.centre) - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach)));
}

namespace {

// Where a row of weights (in 256ths) needs drawing: its pixels from `first`
// to `last` are touched at all, those from `solid_first` to `solid_last` are
// covered whole (none when solid_first > solid_last). Indexes into the row.
struct WeightSpans {
    int first = 0;
    int solid_first = 1;
    int solid_last = 0;
    int last = -1;
};

WeightSpans spans_of(const std::uint16_t* weights, int count)
{
    WeightSpans spans;
    int first = 0;
    while (first < count && weights[first] == 0) ++first;
    if (first == count) return spans;
    int last = count - 1;
    while (weights[last] == 0) --last;
    spans.first = first;
    spans.last = last;
    // A shape's coverage along a row rises to its middle and falls after it,
    // so the whole-covered pixels are one run.
    int solid_first = first;
    while (solid_first <= last && weights[solid_first] != 256) ++solid_first;
    int solid_last = solid_first;
    while (solid_last + 1 <= last && weights[solid_last + 1] == 256) ++solid_last;
    if (solid_first <= last) {
        spans.solid_first = solid_first;
        spans.solid_last = solid_last;
    }
    return spans;
}

// A row of weights and the spans that need drawing.
struct WeightRow {
    const std::uint16_t* weights;
    WeightSpans spans;
};

// Mixes `colour` into `count` pixels, each by its weight. No test of the
// weight: one of 256 gives the colour and one of 0 the pixel itself (both are
// opaque), and a loop without branches runs faster over a few rim pixels.
inline void blend_weights(QRgb* pixels, const std::uint16_t* weights, int count, QRgb colour)
{
    for (int index = 0; index < count; ++index) {
        blend_by_weight(pixels[index], colour, weights[index]);
    }
}

// A row of weights placed at raster columns and cut to the columns drawn:
// the pixels from `first` to `last` are blended but for those from
// `solid_first` to `solid_last`, which are filled.
struct PlacedRow {
    const std::uint16_t* weights;  // the first at column `left`
    int left;
    int first;
    int solid_first;
    int solid_last;
    int last;
};

// `weights` with its first weight at column `left`, leaving out what lies
// outside the columns clip_first..clip_last.
PlacedRow place(int left, const WeightRow& weights, int clip_first, int clip_last)
{
    const WeightSpans& spans = weights.spans;
    PlacedRow placed{weights.weights,
                     left,
                     std::max(clip_first, left + spans.first),
                     0,
                     0,
                     std::min(clip_last, left + spans.last)};
    placed.solid_first = std::max(placed.first, left + spans.solid_first);
    placed.solid_last = std::min(placed.last, left + spans.solid_last);
    if (placed.solid_first > placed.solid_last) {
        // Nothing to fill: all is blended.
        placed.solid_first = placed.last + 1;
        placed.solid_last = placed.last;
    }
    return placed;
}

void blend_placed_row(QRgb* row, const PlacedRow& placed, QRgb colour)
{
    // The weights from column `column` on.
    const auto weights_from = [&placed](int column) {
        return placed.weights + (column - placed.left);
    };
    const int first = placed.first;
    blend_weights(row + first, weights_from(first), placed.solid_first - first, colour);
    fill_pixels(row + placed.solid_first, row + placed.solid_last + 1, colour);
    const int after_solid = placed.solid_last + 1;
    blend_weights(row + after_solid, weights_from(after_solid), placed.last - placed.solid_last,
                  colour);
}

// The coverage of the pixels around a line's round end: a disc of the line's
// radius centred on the end point, measured once for each radius and
// position within a pixel. Lines drawn on the pixel grid (a walk's, at any
// whole scale) share a handful of them, so their ends cost a lookup instead
// of a square root per pixel.
class RoundEnd {
public:
    RoundEnd(double radius, double fraction_x, double fraction_y)
        : radius_(radius),
          fraction_x_(fraction_x),
          fraction_y_(fraction_y),
          reach_(static_cast<int>(std::ceil(radius + 0.5)) + 1),
          side_(2 * reach_ + 1),
          weights_(static_cast<std::size_t>(side_) * side_),
          spans_(static_cast<std::size_t>(side_))
    {
        for (int row = 0; row < side_; ++row) {
            const double dy = row - reach_ + 0.5 - fraction_y;
            std::uint16_t* weights = weights_.data() + static_cast<std::ptrdiff_t>(row) * side_;
            for (int column = 0; column < side_; ++column) {
                const double dx = column - reach_ + 0.5 - fraction_x;
                weights[column] = static_cast<std::uint16_t>(
                    weight_of(edge_coverage(radius - std::sqrt(dx * dx + dy * dy))));
            }
            spans_[static_cast<std::size_t>(row)] = spans_of(weights, side_);
        }
    }

    // Copies hold their own weights: rows point into them afresh.
    RoundEnd(const RoundEnd&) = default;
    RoundEnd& operator=(const RoundEnd&) = default;

    [[nodiscard]] bool is(double radius, double fraction_x, double fraction_y) const
    {
        return radius == radius_ && fraction_x == fraction_x_ && fraction_y == fraction_y_;
    }

    [[nodiscard]] int reach() const { return reach_; }

    // The row of pixels `dy` rows from the one holding the end point, from
    // `reach()` pixels left of it to as many right of it; nothing beyond the
    // disc.
    [[nodiscard]] bool has_row(int dy) const { return std::abs(dy) <= reach_; }
    [[nodiscard]] WeightRow row(int dy) const
    {
        const auto index = static_cast<std::size_t>(dy + reach_);
        return {weights_.data() + index * static_cast<std::size_t>(side_), spans_[index]};
    }

private:
    double radius_;
    double fraction_x_;
    double fraction_y_;
    int reach_;
    int side_;
    std::vector<std::uint16_t> weights_;  // in 256ths, as blend_by_weight takes them
    std::vector<WeightSpans> spans_;      // one for each row
};

// The round end of `radius` at `end`, from the few last measured on this
// thread (rasterisers run on several).
const RoundEnd& round_end(double radius, QPointF end)
{
    constexpr std::size_t KEPT = 16;
    thread_local std::vector<RoundEnd> kept;
    thread_local std::size_t oldest = 0;
    thread_local std::size_t last_found = 0;
    const double fraction_x = end.x() - std::floor(end.x());
    const double fraction_y = end.y() - std::floor(end.y());
    // Both ends of a line, and often the next line's, are the same.
    if (last_found < kept.size() && kept[last_found].is(radius, fraction_x, fraction_y)) {
        return kept[last_found];
    }
    for (std::size_t index = 0; index < kept.size(); ++index) {
        if (kept[index].is(radius, fraction_x, fraction_y)) {
            last_found = index;
            return kept[index];
        }
    }
    if (kept.size() < KEPT) {
        last_found = kept.size();
        return kept.emplace_back(radius, fraction_x, fraction_y);
    }
    last_found = oldest;
    RoundEnd& replaced = kept[oldest];
    oldest = (oldest + 1) % KEPT;
    replaced = RoundEnd(radius, fraction_x, fraction_y);
    return replaced;
}

// A round end placed on the raster: the pixel its end point lies in.
struct PlacedEnd {
    PlacedEnd(const RoundEnd& end, QPointF point)
        : end(end), left(floor_index(point.x()) - end.reach()), row(floor_index(point.y()))
    {
    }

    // Blends the end's pixels of raster row `y` (at `pixels`) that lie in the
    // columns first..last.
    void blend_row(QRgb* pixels, int y, int first, int last, QRgb colour) const
    {
        const int dy = y - row;
        if (end.has_row(dy))
            blend_placed_row(pixels, place(left, end.row(dy), first, last), colour);
    }

    const RoundEnd& end;
    int left;  // the column of the end's first weights
    int row;
};

// The pixels from `first` to `last` of a line of pixels whose centres lie
// before `from`, from `from` to `to`, and after `to`.
struct ThreeParts {
    int before_last;
    int middle_first;
    int middle_last;
    int after_first;
};

ThreeParts three_parts(double from, double to)
{
    const int middle_first = static_cast<int>(std::ceil(from - 0.5));
    const int middle_last = floor_index(to - 0.5);
    return {middle_first - 1, middle_first, middle_last,
            std::max(middle_last, middle_first - 1) + 1};
}

}  // namespace

// A horizontal line meets each row of pixels in one run: its round ends,
// and between them its straight part, covered alike along the row.
void ShapeRasteriser::fill_horizontal_capsule(QPointF from, QPointF to, double radius, QRgb colour)
{
    const QPointF left = from.x() <= to.x() ? from : to;
    const QPointF right = from.x() <= to.x() ? to : from;
    const PlacedEnd left_end(round_end(radius, left), left);
    const PlacedEnd right_end(round_end(radius, right), right);
    const double reach = radius + 0.5;
    const int first_column = std::max(0, floor_index(left.x() - reach));
    const int last_column = std::min(raster_.width() - 1, floor_index(right.x() + reach));
    const ThreeParts parts = three_parts(left.x(), right.x());
    const int middle_first = std::max(parts.middle_first, first_column);
    const int middle_last = std::min(parts.middle_last, last_column);
    const int before_last = std::min(parts.before_last, last_column);
    const int after_first = std::max(parts.after_first, first_column);
    const int first_row = std::max(0, floor_index(from.y() - reach));
    const int last_row = std::min(raster_.height() - 1, floor_index(from.y() + reach));
    for (int y = first_row; y <= last_row; ++y) {
        QRgb* row = pixels_ + y * stride_;
        left_end.blend_row(row, y, first_column, before_last, colour);
        const float straight = edge_coverage(radius - std::abs(y + 0.5 - from.y()));
        if (straight >= 1.0f && middle_first <= middle_last) {
            fill_pixels(row + middle_first, row + middle_last + 1, colour);
        } else if (straight > 0.0f) {
            const std::uint32_t weight = weight_of(straight);
            for (int x = middle_first; x <= middle_last; ++x) {
                blend_by_weight(row[x], colour, weight);
            }
        }
        right_end.blend_row(row, y, after_first, last_column, colour);
    }
}

// A vertical line is drawn row by row as well, so that every write runs
// along memory. The rows beside its straight part all cross it alike: their
// coverage is worked out once; the rows of its round ends come from the ends'
// measured coverage.
void ShapeRasteriser::fill_vertical_capsule(QPointF from, QPointF to, double radius, QRgb colour)
{
    const QPointF top = from.y() <= to.y() ? from : to;
    const QPointF bottom = from.y() <= to.y() ? to : from;
    const double x = from.x();
    const double reach = radius + 0.5;
    const int first_column = std::max(0, floor_index(x - reach));
    const int last_column = std::min(raster_.width() - 1, floor_index(x + reach));
    if (first_column > last_column) return;
    column_weights_.clear();
    for (int column = first_column; column <= last_column; ++column) {
        column_weights_.push_back(static_cast<std::uint16_t>(
            weight_of(edge_coverage(radius - std::abs(column + 0.5 - x)))));
    }
    // Every row beside the straight part crosses it alike: placed once.
    const WeightRow straight{column_weights_.data(),
                             spans_of(column_weights_.data(), last_column - first_column + 1)};
    const PlacedRow straight_row = place(first_column, straight, first_column, last_column);

    const ThreeParts parts = three_parts(top.y(), bottom.y());
    const int first_row = std::max(0, floor_index(top.y() - reach));
    const int last_row = std::min(raster_.height() - 1, floor_index(bottom.y() + reach));
    const PlacedEnd top_end(round_end(radius, top), top);
    const PlacedEnd bottom_end(round_end(radius, bottom), bottom);
    const int top_last = std::min(parts.before_last, last_row);
    for (int y = first_row; y <= top_last; ++y) {
        top_end.blend_row(pixels_ + y * stride_, y, first_column, last_column, colour);
    }
    const int middle_last = std::min(parts.middle_last, last_row);
    for (int y = std::max(parts.middle_first, first_row); y <= middle_last; ++y) {
        blend_placed_row(pixels_ + y * stride_, straight_row, colour);
    }
    for (int y = std::max(parts.after_first, first_row); y <= last_row; ++y) {
        bottom_end.blend_row(pixels_ + y * stride_, y, first_column, last_column, colour);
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
        fill_pixels(start + uniform_first, start + uniform_last + 1, colour);
    } else {
        for (int index = uniform_first; index <= uniform_last; ++index) {
            blend(start[index * step], colour, run.uniform_coverage);
        }
    }
    blend_edge(uniform_last + 1, reach_last);
}

}  // namespace quillory
