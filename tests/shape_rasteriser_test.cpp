#include <gtest/gtest.h>

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <span>
#include <utility>
#include <vector>

#include "drawing/cover_mask.h"
#include "drawing/shape_rasteriser.h"
#include "test_support.h"

namespace quillory {
namespace {

constexpr int WIDTH = 200;
constexpr int HEIGHT = 160;

QImage blank(qreal device_pixel_ratio = 1.0)
{
    QImage image(QSize(WIDTH, HEIGHT) * device_pixel_ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(device_pixel_ratio);
    image.fill(QColor(255, 250, 240));
    return image;
}

// The same shape through QPainter's antialiased stroker, as a reference.
QImage painted_by_qt(const Shape& shape, qreal device_pixel_ratio)
{
    QImage image = blank(device_pixel_ratio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto at = [](Point p) { return QPointF(WIDTH / 2.0 + p.x, HEIGHT / 2.0 - p.y); };
    const auto colour = [](Rgb c) { return QColor(c.red, c.green, c.blue); };
    if (const auto* line = std::get_if<LineShape>(&shape)) {
        painter.setPen(QPen(colour(line->colour), line->width, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(at(line->from), at(line->to));
    } else if (const auto* dot = std::get_if<DotShape>(&shape)) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour(dot->colour));
        painter.drawEllipse(at(dot->centre), dot->diameter / 2, dot->diameter / 2);
    } else if (const auto* circle = std::get_if<CircleShape>(&shape)) {
        painter.setPen(QPen(colour(circle->colour), circle->width));
        painter.drawEllipse(at(circle->centre), circle->radius, circle->radius);
    }
    return image;
}

// How far our rendering is from Qt's, split by what Qt's pixel is: "pure"
// where Qt paints the background or the shape's own colour untouched (inside
// or outside the shape), "edge" where it blends the two.
struct Difference {
    int largest_pure = 0;  // per channel
    int largest_edge = 0;  // per channel
};

Rgb colour_of(const Shape& shape)
{
    return std::visit([](const auto& kind) { return kind.colour; }, shape);
}

Difference difference(const QImage& ours, const QImage& qts, Rgb shape_colour)
{
    const QRgb background = blank().pixel(0, 0);
    const QRgb solid = qRgb(shape_colour.red, shape_colour.green, shape_colour.blue);
    Difference result;
    for (int y = 0; y < ours.height(); ++y) {
        for (int x = 0; x < ours.width(); ++x) {
            const QRgb a = ours.pixel(x, y);
            const QRgb b = qts.pixel(x, y);
            const bool pure = b == background || b == solid;
            int& largest = pure ? result.largest_pure : result.largest_edge;
            for (const int d : testing::channel_differences(a, b)) largest = std::max(largest, d);
        }
    }
    return result;
}

// How far inside the shape the point `at` of a raster of `device_pixel_ratio`
// lies, in its pixels; below zero outside.
double depth_inside(const Shape& shape, QPointF at, qreal device_pixel_ratio)
{
    const auto device = [&](Point p) {
        return QPointF(WIDTH / 2.0 + p.x, HEIGHT / 2.0 - p.y) * device_pixel_ratio;
    };
    const auto distance = [](QPointF from, QPointF to) {
        return std::hypot(to.x() - from.x(), to.y() - from.y());
    };
    if (const auto* line = std::get_if<LineShape>(&shape)) {
        const QPointF from = device(line->from);
        const QPointF along = device(line->to) - from;
        const double t = std::clamp(
            QPointF::dotProduct(at - from, along) / QPointF::dotProduct(along, along), 0.0, 1.0);
        return line->width * device_pixel_ratio / 2 - distance(at, from + along * t);
    }
    if (const auto* dot = std::get_if<DotShape>(&shape)) {
        return dot->diameter * device_pixel_ratio / 2 - distance(at, device(dot->centre));
    }
    const auto& circle = std::get<CircleShape>(shape);
    const double from_centre = distance(at, device(circle.centre));
    const double half_width = circle.width / 2;
    return std::min((circle.radius + half_width) * device_pixel_ratio - from_centre,
                    from_centre - (circle.radius - half_width) * device_pixel_ratio);
}

// The shape as its rule says to draw it: each pixel mixed by how far its
// centre lies inside, from none half a pixel outside an edge to full half a
// pixel inside it.
QImage covered_by_depth(const Shape& shape, qreal device_pixel_ratio)
{
    QImage image = blank(device_pixel_ratio);
    const Rgb colour = colour_of(shape);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const double coverage = std::clamp(
                depth_inside(shape, QPointF(x + 0.5, y + 0.5), device_pixel_ratio) + 0.5, 0.0, 1.0);
            const QRgb under = image.pixel(x, y);
            const auto mix = [&](int over, int below) {
                return static_cast<int>(std::lround(below + (over - below) * coverage));
            };
            image.setPixel(x, y,
                           qRgb(mix(colour.red, qRed(under)), mix(colour.green, qGreen(under)),
                                mix(colour.blue, qBlue(under))));
        }
    }
    return image;
}

struct ShapeCase {
    const char* name;
    Shape shape;
    qreal device_pixel_ratio;
};

void PrintTo(const ShapeCase& shape_case, std::ostream* out)
{
    *out << shape_case.name;
}

class RasterisedShape : public ::testing::TestWithParam<ShapeCase> {
protected:
    // How the row's shape as our rasteriser draws it differs from the
    // reference that `reference_of` makes of the shape at the row's pixel ratio.
    static Difference ours_against(QImage (*reference_of)(const Shape&, qreal))
    {
        const ShapeCase& row = GetParam();
        QImage ours = blank(row.device_pixel_ratio);
        ShapeRasteriser(ours, WIDTH, HEIGHT).draw(row.shape);
        return difference(ours, reference_of(row.shape, row.device_pixel_ratio),
                          colour_of(row.shape));
    }
};

// Where Qt paints a pixel wholly inside or outside the shape, ours must too,
// give or take the faint coverage one rasteriser finds and the other rounds
// away (PURE_TOLERANCE, under 10 % of full colour); a shape shifted, fattened or
// widened by half a pixel is far beyond it. Edge pixels may differ by how each
// spreads coverage over the one antialiased pixel (EDGE_TOLERANCE).
constexpr int PURE_TOLERANCE = 24;
constexpr int EDGE_TOLERANCE = 140;

TEST_P(RasterisedShape, MatchesQtsAntialiasedRenderingUpToEdgePixels)
{
    const Difference found = ours_against(painted_by_qt);
    EXPECT_LE(found.largest_pure, PURE_TOLERANCE);
    EXPECT_LE(found.largest_edge, EDGE_TOLERANCE);
}

// The quick road (runs filled whole, only edge pixels measured) draws what
// measuring every pixel would, up to rounding in the mix (MIX_TOLERANCE); a
// rim or an end drawn solid instead of half covered is off by half the colour.
constexpr int MIX_TOLERANCE = 2;

TEST_P(RasterisedShape, CoversEachPixelByHowDeepInsideTheShapeItsCentreLies)
{
    const Difference found = ours_against(covered_by_depth);
    EXPECT_LE(std::max(found.largest_pure, found.largest_edge), MIX_TOLERANCE);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RasterisedShape,
    ::testing::Values(
        ShapeCase{"horizontal", LineShape{{-40, 10}, {-11, 10}, 7, {200, 30, 40}}, 1},
        ShapeCase{"vertical", LineShape{{30, -20}, {30, 9}, 4, {20, 90, 200}}, 1},
        ShapeCase{"thin", LineShape{{-50, -50}, {50, -50}, 1, {0, 0, 0}}, 1},
        ShapeCase{"sloped", LineShape{{-60, -40}, {50, 30}, 9, {40, 160, 60}}, 1},
        ShapeCase{"dot", DotShape{{5, -3}, 29, {120, 40, 90}}, 1},
        ShapeCase{"ring", CircleShape{{-10, 0}, 60, 17, {230, 120, 0}}, 1},
        ShapeCase{"clipped ring", CircleShape{{90, 70}, 50, 24, {10, 10, 80}}, 1},
        ShapeCase{"hidpi line", LineShape{{-40, 10}, {-11, 10}, 7, {200, 30, 40}}, 2},
        ShapeCase{"hidpi ring", CircleShape{{-10, 0}, 60, 9, {230, 120, 0}}, 2},
        ShapeCase{"across the top", LineShape{{-70, 60}, {-70, 95}, 9, {90, 20, 0}}, 1},
        ShapeCase{"across the right", LineShape{{80, -30}, {115, -30}, 7, {0, 90, 90}}, 1},
        // Too big a line for its coverage to be kept between lines.
        ShapeCase{"long and thick", LineShape{{-90, 0}, {90, 0}, 70, {60, 0, 120}}, 3}),
    testing::CaseName());

// Lines of one width with their ends and sides at every quarter within a
// pixel, drawn one after another as a drawing does: what is worked out for
// one line's ends must never be reused for another's.
TEST(ShapeRasteriser, AxisLinesAnywhereWithinAPixelCoverEachPixelByDepth)
{
    const double quarters[] = {0.0, 0.25, 0.5, 0.75};
    for (const double across : quarters) {
        for (const double along : quarters) {
            for (const bool vertical : {false, true}) {
                const auto point = [&](double position) {
                    return vertical ? Point{3 + across, position + along}
                                    : Point{position + along, 3 + across};
                };
                const Shape line = LineShape{point(-20), point(15), 5, {30, 60, 200}};
                QImage ours = blank(1.0);
                ShapeRasteriser(ours, WIDTH, HEIGHT).draw(line);
                const Difference found =
                    difference(ours, covered_by_depth(line, 1.0), colour_of(line));
                EXPECT_LE(std::max(found.largest_pure, found.largest_edge), MIX_TOLERANCE)
                    << (vertical ? "vertical" : "horizontal") << " at +" << across << ", +"
                    << along;
            }
        }
    }
}

// More kinds of line than the rasteriser keeps stamps of, drawn twice over:
// a kind whose stamp made room for others, or whose remembered place another
// kind has taken since, must be measured afresh, never drawn from another
// kind's stamp.
TEST(ShapeRasteriser, LinesOfKindsOnceKeptAndSinceReplacedCoverEachPixelByDepth)
{
    constexpr int KINDS = 40;  // more than the 32 stamps kept
    for (int pass = 0; pass < 2; ++pass) {
        for (int kind = 0; kind < KINDS; ++kind) {
            const double width = 1 + 0.25 * kind;
            const Shape line = kind % 2 == 0
                                   ? Shape{LineShape{{-30, 5}, {25, 5}, width, {30, 60, 200}}}
                                   : Shape{LineShape{{7, -40}, {7, 30}, width, {200, 60, 30}}};
            QImage ours = blank(1.0);
            ShapeRasteriser(ours, WIDTH, HEIGHT).draw(line);
            const Difference found = difference(ours, covered_by_depth(line, 1.0), colour_of(line));
            EXPECT_LE(std::max(found.largest_pure, found.largest_edge), MIX_TOLERANCE)
                << "pass " << pass << ", width " << width;
        }
    }
}

// A print-size raster is drawn a band of rows at a time, every shape offered
// to every band: each band must hold just its own rows of each line, whether
// the line's coverage is kept between lines or (too big) measured as drawn.
TEST(ShapeRasteriser, LinesDrawnBandByBandEqualLinesDrawnWhole)
{
    constexpr qreal RATIO = 3;
    constexpr int BAND_ROWS = 64;
    const Shape lines[] = {
        LineShape{{-60, 40}, {-60, -35}, 9, {200, 30, 40}},
        LineShape{{-20, 15}, {40, 15}, 6, {20, 90, 200}},
        LineShape{{20, 70}, {20, -70}, 70, {60, 0, 120}},
        LineShape{{-90, -20}, {90, -20}, 70, {0, 120, 60}},
    };
    QImage whole = blank(RATIO);
    ShapeRasteriser whole_rasteriser(whole, WIDTH, HEIGHT);
    for (const Shape& line : lines) whole_rasteriser.draw(line);
    QImage banded = blank(RATIO);
    for (int first_row = 0; first_row < banded.height(); first_row += BAND_ROWS) {
        QImage band(banded.bits() + first_row * banded.bytesPerLine(), banded.width(),
                    std::min(BAND_ROWS, banded.height() - first_row), banded.bytesPerLine(),
                    banded.format());
        band.setDevicePixelRatio(RATIO);
        ShapeRasteriser rasteriser(band, WIDTH, HEIGHT, first_row);
        for (const Shape& line : lines) rasteriser.draw(line);
    }
    EXPECT_EQ(banded, whole);
}

// The surface pixels (frame pixels) whose raster pixels drawing `shape` changed.
QRectF changed_by(const Shape& shape, qreal device_pixel_ratio, int first_row)
{
    QImage raster = blank(device_pixel_ratio);
    const QImage before = raster.copy();
    QImage band(raster.bits() + first_row * raster.bytesPerLine(), raster.width(),
                raster.height() - first_row, raster.bytesPerLine(), raster.format());
    band.setDevicePixelRatio(device_pixel_ratio);
    ShapeRasteriser(band, WIDTH, HEIGHT, first_row).draw(shape);
    QRect changed;
    for (int y = first_row; y < raster.height(); ++y) {
        for (int x = 0; x < raster.width(); ++x) {
            if (raster.pixel(x, y) != before.pixel(x, y)) changed |= QRect(x, y, 1, 1);
        }
    }
    const double ratio = device_pixel_ratio;
    return {changed.x() / ratio, changed.y() / ratio, changed.width() / ratio,
            changed.height() / ratio};
}

struct ReachCase {
    const char* name;
    LineShape line;
    qreal device_pixel_ratio;
    int first_row;  // of the band drawn, the frame's band at this row on
};

// A line's reach holds every pixel drawing it changes, whichever way the
// line runs, at any pixel ratio and in a band below the raster's top, and
// reaches no more than a pixel and a half of the raster past them: PNG bands
// draw just the shapes whose reach meets them.
TEST(ShapeRasteriser, ReachOfALineHoldsThePixelsItChangesAndLittleMore)
{
    const ReachCase cases[] = {
        {"rightwards", LineShape{{-40, 10}, {-11, 10}, 7, {200, 30, 40}}, 1, 0},
        {"leftwards", LineShape{{30, -20}, {-5, -20}, 4, {20, 90, 200}}, 1, 0},
        {"upwards", LineShape{{30, -20}, {30, 9}, 5, {20, 90, 200}}, 1, 0},
        {"downwards", LineShape{{-12.5, 33}, {-12.5, -41}, 3, {20, 90, 200}}, 1, 0},
        {"hidpi", LineShape{{-40, 10}, {-40, 50}, 9, {200, 30, 40}}, 2, 0},
        {"hidpi band", LineShape{{10, -10}, {60, -10}, 6, {200, 30, 40}}, 3, 200},
    };
    for (const ReachCase& row : cases) {
        const double ratio = row.device_pixel_ratio;
        QImage unused(1, 1, QImage::Format_RGB32);
        unused.setDevicePixelRatio(ratio);
        const QRectF reach =
            ShapeRasteriser(unused, WIDTH, HEIGHT, row.first_row).reach_of(Shape{row.line});
        const QRectF changed = changed_by(row.line, ratio, row.first_row);
        ASSERT_FALSE(changed.isEmpty()) << row.name;
        EXPECT_TRUE(reach.contains(changed)) << row.name;
        const double margin = 1.5 / ratio;
        EXPECT_TRUE(changed.adjusted(-margin, -margin, margin, margin).contains(reach)) << row.name;
    }
}

struct SceneCase {
    const char* name;
    std::vector<Shape> shapes;
    int left_out;  // how many shapes draw_all leaves out; -1: not asserted
    qreal device_pixel_ratio = 1;
    int first_row = 0;  // of the band drawn
};

// Draws `scene` into a band of a blank raster from `first_row` on, each shape
// by draw() or all by draw_all(); returns the raster and what draw_all left out.
std::pair<QImage, int> drawn(const SceneCase& scene, bool all_at_once)
{
    QImage raster = blank(scene.device_pixel_ratio);
    QImage band(raster.bits() + scene.first_row * raster.bytesPerLine(), raster.width(),
                raster.height() - scene.first_row, raster.bytesPerLine(), raster.format());
    band.setDevicePixelRatio(scene.device_pixel_ratio);
    ShapeRasteriser rasteriser(band, WIDTH, HEIGHT, scene.first_row);
    if (!all_at_once) {
        for (const Shape& shape : scene.shapes) rasteriser.draw(shape);
        return {raster, 0};
    }
    std::vector<const Shape*> shapes;
    for (const Shape& shape : scene.shapes) shapes.push_back(&shape);
    const int left_out = rasteriser.draw_all(shapes);
    return {raster, left_out};
}

// Lines of `count` kinds, all under a thick one: with 80, more stamps are
// measured after the thick one's than are kept.
std::vector<Shape> many_kinds_under_one(int count)
{
    std::vector<Shape> shapes;
    for (int kind = 0; kind < count; ++kind) {
        shapes.push_back(LineShape{{-20.0 + kind * 0.125, 2}, {20, 2}, 1 + 0.05 * kind, {9, 9, 9}});
    }
    shapes.push_back(LineShape{{-40, 0}, {40, 0}, 20, {200, 30, 40}});
    return shapes;
}

// A whole picture is drawn leaving out the lines that later lines cover
// whole: its pixels must be those of every shape drawn in turn, whether a
// line is hidden whole, in part, only by a later line's blended rim, only
// in its rows at one end, at the raster's edge, under a line too big for a
// stamp, under shapes that are no axis-parallel lines, or in a band.
TEST(ShapeRasteriser, DrawingAllLeavesOutOnlyLinesLaterLinesHide)
{
    const auto thin = [](Point from, Point to, double width) {
        return Shape{LineShape{from, to, width, {20, 90, 200}}};
    };
    const auto thick = [](Point from, Point to, double width) {
        return Shape{LineShape{from, to, width, {200, 30, 40}}};
    };
    const Shape big_dot = DotShape{{0, 0}, 40, {200, 30, 40}};
    const Shape small_dot = DotShape{{0, 0}, 4, {20, 90, 200}};
    const SceneCase cases[] = {
        {"hidden whole", {thin({-20, 0}, {20, 0}, 3), thick({-30, 0}, {30, 0}, 15)}, 1},
        {"hidden whole, hidpi", {thin({0, -20}, {0, 20}, 3), thick({0, -30}, {0, 30}, 15)}, 1, 2},
        {"showing past an end", {thin({-20, 0}, {40, 0}, 3), thick({-30, 0}, {30, 0}, 15)}, 0},
        // The thick line's edge crosses the thin line's outer row of pixels;
        // a line of up to 64 pixels is tested by bits, a longer one by spans.
        {"under a rim only", {thin({-15, 5}, {15, 5}, 1), thick({-20, 0}, {20, 0}, 10.5)}, 0},
        {"under a long rim only", {thin({-20, 5}, {20, 5}, 1), thick({-30, 0}, {30, 0}, 10.5)}, 0},
        {"hidden at one end", {thin({0, -3}, {0, 20}, 3), thick({-30, 0}, {30, 0}, 14)}, 0},
        {"showing at both ends", {thin({0, -20}, {0, 20}, 3), thick({-30, 0}, {30, 0}, 10)}, 0},
        {"at the raster's edge", {thin({-110, 0}, {-80, 0}, 3), thick({-120, 0}, {-70, 0}, 15)}, 1},
        {"under a line too big for a stamp",
         {thin({-20, 0}, {20, 0}, 3), thick({-90, 0}, {90, 0}, 70)},
         1,
         3},
        {"under the rim of one too big for a stamp",
         {thin({-20, 35}, {20, 35}, 1.0 / 3), thick({-90, 0}, {90, 0}, 70.1)},
         0,
         3},
        {"too big for a stamp itself",
         {thin({-90, 0}, {90, 0}, 70), thick({-95, 0}, {95, 0}, 76)},
         1,
         3},
        {"under a dot", {thin({-5, 0}, {5, 0}, 3), big_dot}, 0},
        {"under a sloped line", {thin({-5, 0}, {5, 0}, 3), thick({-20, -20}, {20, 20}, 30)}, 0},
        {"a dot under a line", {small_dot, thick({-30, 0}, {30, 0}, 15)}, 0},
        {"hidden in a band", {thin({0, -20}, {0, 20}, 3), thick({0, -30}, {0, 30}, 15)}, 1, 2, 150},
        {"more kinds than stamps kept", many_kinds_under_one(80), -1},
    };
    for (const SceneCase& scene : cases) {
        const auto [each_in_turn, unused] = drawn(scene, false);
        const auto [all_at_once, left_out] = drawn(scene, true);
        EXPECT_EQ(all_at_once, each_in_turn) << scene.name;
        if (scene.left_out >= 0) {
            EXPECT_EQ(left_out, scene.left_out) << scene.name;
        }
    }
}

// Marks and tests of runs of pixels, by columns and by bits, on both sides
// of a word's edge (64 pixels), at its edge and across rows.
TEST(CoverMask, TellsWhetherEveryPixelOfARunIsMarked)
{
    CoverMask mask(200, 3);
    mask.mark(1, 60, 70);
    mask.mark(2, 0, 200);
    mask.mark_bits(0, 62, 0b1111);  // columns 62 to 65
    const std::uint64_t rows[] = {0b1111, 0x3ff, ~std::uint64_t{0} >> 8};
    const std::uint64_t fitting[] = {0b1111, 0xff};
    const struct {
        const char* run;
        bool marked;
        bool expected;
    } runs[] = {
        {"row 1, 60 to 70", mask.all_marked(1, 60, 70), true},
        {"row 1, 64 to 70", mask.all_marked(1, 64, 70), true},
        {"row 2, all", mask.all_marked(2, 0, 200), true},
        {"row 0, 62 to 66", mask.all_marked(0, 62, 66), true},
        {"empty", mask.all_marked(0, 10, 10), true},
        {"row 1 by bits at 60", mask.all_marked_bits(1, 60, std::uint64_t{0x3ff}), true},
        {"row 1 by bits at 64", mask.all_marked_bits(1, 64, std::uint64_t{0x3f}), true},
        {"rows 0 and 1 at 62", mask.all_marked_bits(0, 62, fitting), true},
        {"one before", mask.all_marked(1, 59, 70), false},
        {"one after", mask.all_marked(1, 60, 71), false},
        {"row 0, one after the bits", mask.all_marked(0, 62, 67), false},
        {"row 0, one before the bits", mask.all_marked(0, 61, 66), false},
        {"by bits, one after", mask.all_marked_bits(1, 60, std::uint64_t{0x7ff}), false},
        {"by bits, shifted to 61", mask.all_marked_bits(1, 61, std::uint64_t{0x3ff}), false},
        {"unmarked row", mask.all_marked(0, 0, 1), false},
        {"rows 0 to 2 at 62", mask.all_marked_bits(0, 62, rows), false},
    };
    for (const auto& row : runs) EXPECT_EQ(row.marked, row.expected) << row.run;
}

TEST(ShapeRasteriser, ReportsTheSurfaceRectangleItTouched)
{
    QImage image = blank(2.0);
    ShapeRasteriser rasteriser(image, WIDTH, HEIGHT);
    const Shape dot = DotShape{{0, 0}, 20, {1, 2, 3}};
    rasteriser.draw(dot);
    const QRectF touched = rasteriser.reach_of(dot);
    EXPECT_TRUE(touched.contains(QRectF(90, 70, 20, 20)));
    EXPECT_TRUE(QRectF(85, 65, 30, 30).contains(touched));
}

}  // namespace
}  // namespace quillory
