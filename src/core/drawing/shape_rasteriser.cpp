#include "drawing/shape_rasteriser.h"

#include "drawing/cover_mask.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quillory {

// Where a shape crosses one row of pixels, in pixel-centre coordinates along
// it: centres from reach_from to reach_to may be touched, and centres from
// solid_from to solid_to are wholly covered (none while solid_from is past
// solid_to).
struct ShapeRasteriser::Run {
    double reach_from;
    double reach_to;
    double solid_from = 1.0;
    double solid_to = 0.0;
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

// The whole number at or below `value` (within int's range): a truncation
// and a comparison, where std::floor at this build's instruction set is a
// call into the maths library, some 240,000 of them for a walk's lines.
inline int floor_index(double value)
{
    const int truncated = static_cast<int>(value);
    return truncated - (value < truncated ? 1 : 0);
}

}  // namespace

ShapeRasteriser::ShapeRasteriser(QImage& raster, int frame_width, int frame_height, int first_row)
    : pixels_(reinterpret_cast<QRgb*>(raster.bits())),
      stride_(raster.bytesPerLine() / static_cast<std::ptrdiff_t>(sizeof(QRgb))),
      raster_width_(raster.width()),
      raster_height_(raster.height()),
      scale_(raster.devicePixelRatio()),
      half_width_(frame_width / 2.0),
      half_height_(frame_height / 2.0),
      first_row_(first_row)
{
}

void ShapeRasteriser::draw(const Shape& shape)
{
    // Lines, a walk's 120,000 of them, drawn without the visit's indirect call.
    if (const auto* line = std::get_if<LineShape>(&shape)) {
        draw_shape(*line);
        return;
    }
    std::visit([this](const auto& concrete) { draw_shape(concrete); }, shape);
}

QRectF ShapeRasteriser::reach_of(const Shape& shape) const
{
    return std::visit([this](const auto& concrete) { return reach_of_shape(concrete); }, shape);
}

inline QPointF ShapeRasteriser::to_device(Point point) const
{
    return {(half_width_ + point.x) * scale_, (half_height_ - point.y) * scale_ - first_row_};
}

QRectF ShapeRasteriser::to_surface(const QRectF& device_rect) const
{
    return {device_rect.left() / scale_, (device_rect.top() + first_row_) / scale_,
            device_rect.width() / scale_, device_rect.height() / scale_};
}

inline void ShapeRasteriser::draw_shape(const LineShape& line)
{
    const QPointF from = to_device(line.from);
    const QPointF to = to_device(line.to);
    const double radius = line.width * scale_ / 2;
    if (from.y() == to.y() || from.x() == to.x()) {
        fill_axis_capsule(from, to, radius, to_rgb(line.colour));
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

// Worked out in frame pixels straight away, with no rectangle normalised
// and no round trip through the device: a walk's banding asks this of each
// of its 120,000 lines.
QRectF ShapeRasteriser::reach_of_shape(const LineShape& line) const
{
    const double reach = line.width / 2 + 1 / scale_;
    const double left = half_width_ + std::min(line.from.x, line.to.x) - reach;
    const double right = half_width_ + std::max(line.from.x, line.to.x) + reach;
    const double top = half_height_ - std::max(line.from.y, line.to.y) - reach;
    const double bottom = half_height_ - std::min(line.from.y, line.to.y) + reach;
    return {left, top, right - left, bottom - top};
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

// Where a row of a line's weights (in 256ths) needs drawing, in columns from
// its first: the pixels from `first` up to `end` are touched, those from
// `solid_begin` up to `solid_end` covered whole. All 0 for a row the line
// misses.
struct RowSpans {
    int first = 0;
    int solid_begin = 0;
    int solid_end = 0;
    int end = 0;
};

RowSpans spans_of(const std::uint16_t* weights, int count)
{
    int first = 0;
    while (first < count && weights[first] == 0) ++first;
    if (first == count) return {};
    int end = count;
    while (weights[end - 1] == 0) --end;
    // A line's coverage along a row rises to its middle and falls after it,
    // so the whole-covered pixels are one run.
    int solid_begin = first;
    while (solid_begin < end && weights[solid_begin] != 256) ++solid_begin;
    int solid_end = solid_begin;
    while (solid_end < end && weights[solid_end] == 256) ++solid_end;
    return {first, solid_begin, solid_end, end};
}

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

// What sets the pixels an axis-parallel line covers: lines alike in all of
// it cover pixels alike wherever they lie, moved by whole pixels.
struct LineKind {
    bool vertical;
    double length;      // from its first end (the left or top one) to its other
    double radius;      // half its width, in raster pixels
    double fraction_x;  // where its first end lies within its pixel
    double fraction_y;

    bool operator==(const LineKind&) const = default;
};

// The pixels a line of one kind touches, a rectangle placed from the pixel
// its first end lies in, and the coverage of each in 256ths: its weight. A
// pixel's weight is that of the nearer round end's disc, or beside the
// straight part that of its depth across the line.
class LineCoverage {
public:
    explicit LineCoverage(const LineKind& kind)
        : kind_(kind),
          // Measured along the line (u) and across it (v), from the first
          // end's pixel; the second end lies `length` further along.
          first_u_(kind.vertical ? kind.fraction_y : kind.fraction_x),
          second_u_(first_u_ + kind.length),
          v_(kind.vertical ? kind.fraction_x : kind.fraction_y),
          u_first_(floor_index(first_u_ - reach())),
          u_count_(floor_index(second_u_ + reach()) - u_first_ + 1),
          v_first_(floor_index(v_ - reach())),
          v_count_(floor_index(v_ + reach()) - v_first_ + 1),
          parts_(three_parts(first_u_, second_u_))
    {
    }

    [[nodiscard]] const LineKind& kind() const { return kind_; }
    // Its first column and row, counted from the first end's pixel.
    [[nodiscard]] int left() const { return kind_.vertical ? v_first_ : u_first_; }
    [[nodiscard]] int top() const { return kind_.vertical ? u_first_ : v_first_; }
    [[nodiscard]] int width() const { return kind_.vertical ? v_count_ : u_count_; }
    [[nodiscard]] int height() const { return kind_.vertical ? u_count_ : v_count_; }

    // Writes the width() weights of row `index` (0 up to height()) to `weights`.
    void measure_row(int index, std::uint16_t* weights) const
    {
        if (kind_.vertical) {
            for (int across = 0; across < v_count_; ++across) {
                weights[across] = weight_at(index, across);
            }
        } else {
            for (int along = 0; along < u_count_; ++along) weights[along] = weight_at(along, index);
        }
    }

private:
    [[nodiscard]] double reach() const { return kind_.radius + 0.5; }

    [[nodiscard]] std::uint16_t weight_at(int along, int across) const
    {
        const int u = u_first_ + along;
        const double du = u + 0.5 - (u <= parts_.before_last ? first_u_ : second_u_);
        const bool beside_straight_part = u > parts_.before_last && u <= parts_.middle_last;
        const double dv = v_first_ + across + 0.5 - v_;
        const double depth = beside_straight_part ? kind_.radius - std::abs(dv)
                                                  : kind_.radius - std::sqrt(du * du + dv * dv);
        return static_cast<std::uint16_t>(weight_of(edge_coverage(depth)));
    }

    LineKind kind_;
    double first_u_;
    double second_u_;
    double v_;
    int u_first_;
    int u_count_;
    int v_first_;
    int v_count_;
    ThreeParts parts_;
};

// A line kind's weights, all measured at once, and where each row of them
// needs drawing.
class LineStamp {
public:
    explicit LineStamp(const LineCoverage& coverage) : coverage_(coverage), width_(coverage.width())
    {
        const int height = coverage.height();
        weights_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height));
        spans_.reserve(static_cast<std::size_t>(height));
        for (int index = 0; index < height; ++index) {
            std::uint16_t* weights = weights_.data() + static_cast<std::ptrdiff_t>(index) * width_;
            coverage.measure_row(index, weights);
            spans_.push_back(spans_of(weights, width_));
        }
        if (width_ <= 64) {
            touched_bits_.reserve(spans_.size());
            solid_bits_.reserve(spans_.size());
            for (const RowSpans& spans : spans_) {
                touched_bits_.push_back(run_bits(spans.first, spans.end));
                solid_bits_.push_back(run_bits(spans.solid_begin, spans.solid_end));
            }
        }
    }

    [[nodiscard]] const LineCoverage& coverage() const { return coverage_; }
    [[nodiscard]] const std::uint16_t* row(int index) const
    {
        return weights_.data() + static_cast<std::ptrdiff_t>(index) * width_;
    }
    [[nodiscard]] const RowSpans& spans(int index) const
    {
        return spans_[static_cast<std::size_t>(index)];
    }
    // The touched and the whole-covered pixels of each row as bits, bit i
    // for column i: for a stamp of up to 64 columns, whose rows a pixel mask
    // then tests a word at a time; none for a wider one.
    [[nodiscard]] std::span<const std::uint64_t> touched_bits() const { return touched_bits_; }
    [[nodiscard]] std::span<const std::uint64_t> solid_bits() const { return solid_bits_; }

private:
    static std::uint64_t run_bits(int begin, int end)
    {
        if (begin >= end) return 0;
        const std::uint64_t from_begin = ~std::uint64_t{0} << begin;
        return end == 64 ? from_begin : from_begin & ((std::uint64_t{1} << end) - 1);
    }

    LineCoverage coverage_;
    int width_;
    std::vector<std::uint16_t> weights_;
    std::vector<RowSpans> spans_;              // one for each row
    std::vector<std::uint64_t> touched_bits_;  // one for each row, or none
    std::vector<std::uint64_t> solid_bits_;
};

// The stamps of the few line kinds last measured on one thread (rasterisers
// run on several). A walk's lines come in a handful of kinds (two
// directions, a few widths, one length, always on the pixel grid), so each
// is measured once and then only copied, row by row.
class StampCache {
public:
    // Room for all it keeps from the start: a stamp stays where it is until
    // another kind's is measured in its place.
    StampCache() { stamps_.reserve(KEPT); }

    // The stamp of a line of `kind`; none for a line too big to keep, which
    // is measured again row by row wherever it is drawn.
    const LineStamp* find(const LineKind& kind)
    {
        // The slot a kind hashes to remembers where it was last found: one
        // comparison for most lines, where a search through a dozen kinds
        // would take several, and the branch that ends it guessed wrong.
        std::size_t& remembered = slots_[slot_of(kind)];
        if (remembered < kinds_.size() && kinds_[remembered] == kind) return &stamps_[remembered];
        for (std::size_t index = 0; index < kinds_.size(); ++index) {
            if (kinds_[index] == kind) {
                remembered = index;
                return &stamps_[index];
            }
        }
        const LineStamp* stamp = measured(kind);
        if (stamp) remembered = static_cast<std::size_t>(stamp - stamps_.data());
        return stamp;
    }

    // How many stamps it has measured in the place of others so far: a stamp
    // found stays as it was while this stays the same.
    [[nodiscard]] std::size_t replaced() const { return replaced_; }

private:
    static constexpr std::size_t KEPT = 32;
    static constexpr std::size_t SLOTS = 64;
    // Beyond this many weights a stamp is not kept: a walk's thickest line
    // at 16 × has some 90,000, and 32 stamps of this size take 8 MB.
    static constexpr double KEPT_WEIGHTS = 1 << 17;

    static std::size_t slot_of(const LineKind& kind)
    {
        const auto bits = [](double value) { return std::bit_cast<std::uint64_t>(value); };
        const std::uint64_t mixed = (bits(kind.length) ^ bits(kind.radius) * 3 ^
                                     bits(kind.fraction_x) * 5 ^ bits(kind.fraction_y) * 7) +
                                    (kind.vertical ? 1 : 0);
        return static_cast<std::size_t>((mixed * 0x9e3779b97f4a7c15U) >> 58);
    }

    const LineStamp* measured(const LineKind& kind)
    {
        const LineCoverage coverage(kind);
        if (static_cast<double>(coverage.width()) * coverage.height() > KEPT_WEIGHTS) {
            return nullptr;
        }
        if (stamps_.size() < KEPT) {
            kinds_.push_back(kind);
            return &stamps_.emplace_back(coverage);
        }
        const std::size_t replaced = oldest_;
        oldest_ = (oldest_ + 1) % KEPT;
        ++replaced_;
        kinds_[replaced] = kind;
        stamps_[replaced] = LineStamp(coverage);
        return &stamps_[replaced];
    }

    std::vector<LineKind> kinds_;  // kinds_[i] is the kind of stamps_[i]
    std::vector<LineStamp> stamps_;
    // Where in kinds_ a kind of each hash was last found; a slot may be
    // stale (past the end, or another kind's since), so it is checked.
    std::array<std::size_t, SLOTS> slots_{};
    std::size_t oldest_ = 0;
    std::size_t replaced_ = 0;
};

// The stamps of the line kinds last drawn on this thread.
StampCache& stamp_cache()
{
    thread_local StampCache cache;
    return cache;
}

const LineStamp* line_stamp(const LineKind& kind)
{
    return stamp_cache().find(kind);
}

// `spans` cut to the columns from `begin` up to `end`.
RowSpans cut_to(const RowSpans& spans, int begin, int end)
{
    const auto cut = [begin, end](int column) { return std::clamp(column, begin, end); };
    return {cut(spans.first), cut(spans.solid_begin), cut(spans.solid_end), cut(spans.end)};
}

// Mixes `colour` into the pixels of `row` (raster pixels, the stamp row's
// first column at `left`) by a stamp row's weights: the touched pixels by
// their weight, the whole-covered ones filled. No test of the weight: one of
// 256 gives the colour and one of 0 the pixel itself (both are opaque), and a
// loop without branches runs faster over a few rim pixels.
inline void draw_stamp_row(QRgb* row, int left, const std::uint16_t* weights, const RowSpans& spans,
                           QRgb colour)
{
    for (int column = spans.first; column < spans.solid_begin; ++column) {
        blend_by_weight(row[left + column], colour, weights[column]);
    }
    fill_pixels(row + (left + spans.solid_begin), row + (left + spans.solid_end), colour);
    for (int column = spans.solid_end; column < spans.end; ++column) {
        blend_by_weight(row[left + column], colour, weights[column]);
    }
}

// Where a line's stamp lies on the raster: the raster column and row of its
// first pixel, and the stamp's columns and rows that the raster holds.
struct StampPlacement {
    int left;
    int top;
    int column_begin;
    int column_end;
    int row_begin;
    int row_end;
    bool whole_width;  // all the stamp's columns

    [[nodiscard]] bool misses() const { return row_begin >= row_end || column_begin >= column_end; }
    [[nodiscard]] RowSpans cut(const RowSpans& spans) const
    {
        return whole_width ? spans : cut_to(spans, column_begin, column_end);
    }
};

// Calls visit(raster_row, left, weights, spans) for each row of `stamp` that
// the raster holds, top first, with the weights of the row from raster
// column `left` on and its spans cut to the raster, while visit returns
// true. False if a visit did.
template <typename Visit>
bool for_each_stamp_row(const LineStamp& stamp, const StampPlacement& at, const Visit& visit)
{
    for (int row = at.row_begin; row < at.row_end; ++row) {
        if (!visit(at.top + row, at.left, stamp.row(row), at.cut(stamp.spans(row)))) return false;
    }
    return true;
}

// An axis-parallel line on the raster: its kind's stamp (or, for a line too
// big for one, its coverage alone) and where it lies.
class PlacedLine {
public:
    PlacedLine(QPointF from, QPointF to, double radius, QSize raster)
    {
        const bool vertical = from.x() == to.x();
        const bool in_order = vertical ? from.y() <= to.y() : from.x() <= to.x();
        const QPointF first = in_order ? from : to;
        const QPointF second = in_order ? to : from;
        const int first_column = floor_index(first.x());
        const int first_row = floor_index(first.y());
        const LineKind kind{vertical, vertical ? second.y() - first.y() : second.x() - first.x(),
                            radius, first.x() - first_column, first.y() - first_row};
        stamp_ = line_stamp(kind);
        if (!stamp_) unkept_.emplace(kind);
        const LineCoverage& coverage = this->coverage();
        const int left = first_column + coverage.left();
        const int top = first_row + coverage.top();
        const int column_begin = std::max(0, -left);
        const int column_end = std::min(coverage.width(), raster.width() - left);
        at_ = {left,
               top,
               column_begin,
               column_end,
               std::max(0, -top),
               std::min(coverage.height(), raster.height() - top),
               column_begin == 0 && column_end == coverage.width()};
    }

    // The line's stamp, or none for a line too big to keep one.
    [[nodiscard]] const LineStamp* stamp() const { return stamp_; }
    [[nodiscard]] const StampPlacement& placement() const { return at_; }

    // As for_each_stamp_row, a line too big for a stamp measured row by row.
    template <typename Visit>
    bool for_each_row(const Visit& visit) const
    {
        // A band of a print-size raster meets few of the picture's lines, and a
        // line too big to keep is measured only in the rows it has there.
        if (at_.misses()) return true;
        if (stamp_) return for_each_stamp_row(*stamp_, at_, visit);
        thread_local std::vector<std::uint16_t> weights;
        const int width = unkept_->width();
        weights.resize(static_cast<std::size_t>(width));
        for (int row = at_.row_begin; row < at_.row_end; ++row) {
            unkept_->measure_row(row, weights.data());
            const RowSpans spans = at_.cut(spans_of(weights.data(), width));
            if (!visit(at_.top + row, at_.left, weights.data(), spans)) return false;
        }
        return true;
    }

private:
    [[nodiscard]] const LineCoverage& coverage() const
    {
        return stamp_ ? stamp_->coverage() : *unkept_;
    }

    const LineStamp* stamp_ = nullptr;
    std::optional<LineCoverage> unkept_;
    StampPlacement at_{};
};

// A shape as draw_all draws it: an axis-parallel line by its stamp, any
// other by draw().
struct ShapeToDraw {
    const Shape* shape;
    const LineStamp* stamp;  // none for a shape drawn by draw()
    StampPlacement at;
    QRgb colour;
};

// How far ahead of the shape it looks at draw_all asks for the shapes it
// will look at next.
constexpr std::size_t SHAPES_AHEAD = 8;

}  // namespace

// An axis-parallel line is drawn from its kind's stamp, row by row along
// memory, cut to the raster; a line too big for a stamp is measured as it is
// drawn, only in the rows the raster holds.
void ShapeRasteriser::fill_axis_capsule(QPointF from, QPointF to, double radius, QRgb colour)
{
    const PlacedLine line(from, to, radius, {raster_width_, raster_height_});
    line.for_each_row([&](int row, int left, const std::uint16_t* weights, const RowSpans& spans) {
        draw_stamp_row(pixels_ + row * stride_, left, weights, spans, colour);
        return true;
    });
}

namespace {

// The rows of a line's stamp at its place on the raster, as a pixel mask
// sees them: a row's touched pixels and its whole-covered ones. By bits a
// word at a time for a stamp of up to 64 columns all on the raster, else by
// its spans cut to the raster.
class StampRows {
public:
    StampRows(const LineStamp& stamp, const StampPlacement& at)
        : stamp_(stamp), at_(at), by_bits_(!stamp.touched_bits().empty() && at.whole_width)
    {
    }

    // Whether `covered` marks every pixel rows `begin` up to `end` touch.
    [[nodiscard]] bool hidden(int begin, int end, const CoverMask& covered) const
    {
        if (!by_bits_) {
            for (int row = begin; row < end; ++row) {
                if (!hidden(row, covered)) return false;
            }
            return true;
        }
        const auto rows = static_cast<std::size_t>(end - begin);
        return covered.all_marked_bits(
            at_.top + begin, at_.left,
            stamp_.touched_bits().subspan(static_cast<std::size_t>(begin), rows));
    }

    [[nodiscard]] bool hidden(int row, const CoverMask& covered) const
    {
        if (by_bits_) return covered.all_marked_bits(at_.top + row, at_.left, touched_bits(row));
        const RowSpans spans = at_.cut(stamp_.spans(row));
        return covered.all_marked(at_.top + row, at_.left + spans.first, at_.left + spans.end);
    }

    void mark(int row, CoverMask& covered) const
    {
        if (by_bits_) {
            covered.mark_bits(at_.top + row, at_.left,
                              stamp_.solid_bits()[static_cast<std::size_t>(row)]);
            return;
        }
        const RowSpans spans = at_.cut(stamp_.spans(row));
        covered.mark(at_.top + row, at_.left + spans.solid_begin, at_.left + spans.solid_end);
    }

private:
    [[nodiscard]] std::uint64_t touched_bits(int row) const
    {
        return stamp_.touched_bits()[static_cast<std::size_t>(row)];
    }

    const LineStamp& stamp_;
    const StampPlacement& at_;
    bool by_bits_;
};

// Where a line at `at` still shows past the pixels `covered` marks, its
// rows trimmed to the first and last with a pixel unmarked, whose
// whole-covered pixels are then marked; none if it shows nowhere. The rows
// trimmed off change no pixel a later line does not set again.
std::optional<StampPlacement> showing_part(const LineStamp& stamp, StampPlacement at,
                                           CoverMask& covered)
{
    const StampRows rows(stamp, at);
    // Most lines of a walk are hidden whole: tested at once, with no
    // branch for each row.
    if (rows.hidden(at.row_begin, at.row_end, covered)) return std::nullopt;
    int first = at.row_begin;
    while (first < at.row_end && rows.hidden(first, covered)) ++first;
    if (first == at.row_end) return std::nullopt;
    int end = at.row_end;
    while (rows.hidden(end - 1, covered)) --end;
    for (int row = first; row < end; ++row) rows.mark(row, covered);
    at.row_begin = first;
    at.row_end = end;
    return at;
}

// Whether a line too big for a stamp is hidden by the pixels `covered`
// marks; if not, marks the pixels it covers whole.
bool hidden_unkept(const PlacedLine& line, CoverMask& covered)
{
    const bool hidden =
        line.for_each_row([&](int row, int left, const std::uint16_t*, const RowSpans& spans) {
            return covered.all_marked(row, left + spans.first, left + spans.end);
        });
    if (hidden) return true;
    line.for_each_row([&](int row, int left, const std::uint16_t*, const RowSpans& spans) {
        covered.mark(row, left + spans.solid_begin, left + spans.solid_end);
        return true;
    });
    return false;
}

}  // namespace

// Looks back from the last shape, marking the pixels each kept line covers
// whole: a line's pixels all marked by then change nothing in the finished
// raster, as each is set to a later line's colour, and so do its rows at
// either end that are. The kept lines are then drawn in order, in the rows
// that show, by the stamps found on the way back.
int ShapeRasteriser::draw_all(std::span<const Shape* const> shapes)
{
    thread_local std::vector<ShapeToDraw> kept;
    kept.clear();
    const std::size_t replaced_before = stamp_cache().replaced();
    std::optional<CoverMask> covered;  // made at the first line: dots and rings need none
    for (std::size_t index = shapes.size(); index-- > 0;) {
        // A band's shapes lie scattered through the display list, which the
        // memory's own prefetching does not follow.
        if (index >= SHAPES_AHEAD) __builtin_prefetch(shapes[index - SHAPES_AHEAD]);
        const Shape* shape = shapes[index];
        const auto* line = std::get_if<LineShape>(shape);
        const QPointF from = line ? to_device(line->from) : QPointF();
        const QPointF to = line ? to_device(line->to) : QPointF();
        if (!line || (from.x() != to.x() && from.y() != to.y())) {
            kept.push_back({shape, nullptr, {}, 0});
            continue;
        }
        if (!covered) covered.emplace(raster_width_, raster_height_);
        const PlacedLine placed(from, to, line->width * scale_ / 2,
                                {raster_width_, raster_height_});
        if (placed.placement().misses()) continue;
        if (!placed.stamp()) {
            if (!hidden_unkept(placed, *covered)) kept.push_back({shape, nullptr, {}, 0});
            continue;
        }
        const std::optional<StampPlacement> showing =
            showing_part(*placed.stamp(), placed.placement(), *covered);
        if (showing) kept.push_back({shape, placed.stamp(), *showing, to_rgb(line->colour)});
    }
    // With more kinds than the cache keeps, a stamp found on the way back
    // may since have been measured over; those lines are measured again.
    const bool stamps_still_kept = stamp_cache().replaced() == replaced_before;
    for (auto next = kept.rbegin(); next != kept.rend(); ++next) {
        if (!next->stamp || !stamps_still_kept) {
            draw(*next->shape);
            continue;
        }
        const QRgb colour = next->colour;
        for_each_stamp_row(
            *next->stamp, next->at,
            [&](int row, int left, const std::uint16_t* weights, const RowSpans& spans) {
                draw_stamp_row(pixels_ + row * stride_, left, weights, spans, colour);
                return true;
            });
    }
    return static_cast<int>(shapes.size() - kept.size());
}

// Lines at other angles (no style draws them) take the plain road: every
// pixel of the bounding box is measured against the segment.
void ShapeRasteriser::fill_sloped_capsule(QPointF from, QPointF to, double radius, QRgb colour)
{
    const QRect box = QRectF(from, to)
                          .normalized()
                          .adjusted(-radius - 1, -radius - 1, radius + 1, radius + 1)
                          .toAlignedRect() &
                      QRect(0, 0, raster_width_, raster_height_);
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
        fill_run(pixels_ + y * stride_, box.left(), box.right(), run, colour, coverage_at);
    }
}

void ShapeRasteriser::fill_ring(const Ring& ring, QRgb colour)
{
    const double reach = ring.outer + 0.5;
    const double hole = ring.inner - 0.5;  // centres closer than this are untouched
    const int top = std::max(0, floor_index(ring.centre.y() - reach));
    const int bottom = std::min(raster_height_ - 1, floor_index(ring.centre.y() + reach));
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
        run.solid_from = right_arc ? x + solid_inner : x - solid_outer;
        run.solid_to = left_arc ? x - solid_inner : x + solid_outer;
    }
    const auto coverage_at = [&](int column) {
        const double dx = column + 0.5 - x;
        const double distance = std::sqrt(dx * dx + dy * dy);
        return edge_coverage(std::min(ring.outer - distance, distance - ring.inner));
    };
    fill_run(pixels_ + y * stride_, 0, raster_width_ - 1, run, colour, coverage_at);
}

template <typename CoverageAt>
void ShapeRasteriser::fill_run(QRgb* row, int first, int last, const Run& run, QRgb colour,
                               const CoverageAt& coverage_at)
{
    // Pixel i has its centre at i + 0.5.
    const int reach_first = std::max(first, floor_index(run.reach_from));
    const int reach_last = std::min(last, floor_index(run.reach_to));
    const int solid_first = std::max(reach_first, floor_index(run.solid_from + 0.5));
    const int solid_last = std::min(reach_last, floor_index(run.solid_to - 0.5));
    const auto blend_edge = [&](int from, int to) {
        for (int index = from; index <= to; ++index) {
            const float coverage = coverage_at(index);
            if (coverage > 0.0f) blend(row[index], colour, coverage);
        }
    };
    if (solid_first > solid_last) {
        blend_edge(reach_first, reach_last);
        return;
    }
    blend_edge(reach_first, solid_first - 1);
    fill_pixels(row + solid_first, row + solid_last + 1, colour);
    blend_edge(solid_last + 1, reach_last);
}

}  // namespace quillory
