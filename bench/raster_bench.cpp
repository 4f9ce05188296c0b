/*
 * Times putting one fixed line drawing into pixels in two ways, so that the cost of antialiasing
 * can be read against a bare fill. Both benchmarks take the same display list, which the first
 * call of a2_walk() builds and keeps, and each draws it over a raster of its own. They fetch the
 * list and make the raster before the timing loop, so neither is in the measured time.
 */
#include <QImage>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <variant>

#include "base/app_constants.h"
#include "bench_support.h"
#include "drawing/art_styles.h"
#include "drawing/shape_rasteriser.h"
#include "drawing/turtle_screen.h"

namespace quillory {
namespace {

// The A2 walk's display list, drawn once: the raster benchmarks below
// measure the pixels alone.
const DisplayList& a2_walk()
{
    // The lambda returns a copy, so the list outlives the screen it was drawn on.
    static const DisplayList shapes = [] {
        TurtleScreen screen(CANVAS_WIDTH, CANVAS_HEIGHT, CANVAS_BG,
                            TurtleScreen::DisplayListOnly{});
        find_style(RANDOM_WALK_ART)->draw(screen, BENCH_PALETTE, "A2");
        return screen.display_list();
    }();
    return shapes;
}

QImage blank_raster()
{
    QImage raster(CANVAS_WIDTH, CANVAS_HEIGHT, QImage::Format_RGB32);
    raster.fill(Qt::white);
    return raster;
}

// The walk's lines through the rasteriser, as the screen draws them.
void antialiased(benchmark::State& state)
{
    const DisplayList& shapes = a2_walk();
    // Not cleared between iterations: from the second one on, the lines land on the finished
    // picture.
    QImage raster = blank_raster();
    for (auto _ : state) {
        // Made anew in each iteration, so its construction counts in the time.
        ShapeRasteriser rasteriser(raster, CANVAS_WIDTH, CANVAS_HEIGHT);
        for (const Shape& shape : shapes) rasteriser.draw(shape);
        benchmark::DoNotOptimize(raster.constBits());
    }
    state.counters["shapes"] = static_cast<double>(shapes.size());
}

// The floor: the same lines on the same raster, each filled as the solid box
// its pixels lie in (its ends squared off), row by row, no antialiasing.
void solid_boxes(benchmark::State& state)
{
    const DisplayList& shapes = a2_walk();
    QImage raster = blank_raster();
    // The row length in pixels rather than bytes, since `pixels` below steps by whole QRgb values.
    const auto stride = raster.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    for (auto _ : state) {
        auto* pixels = reinterpret_cast<QRgb*>(raster.bits());
        for (const Shape& shape : shapes) {
            // Throws std::bad_variant_access for any other kind of shape, so the walk must hold
            // lines only.
            const auto& line = std::get<LineShape>(shape);
            const double half = line.width / 2;
            // Drawing coordinates start at the canvas's centre. The upper limit is the width
            // itself because `right` is exclusive; a box wholly off the canvas clamps to an empty
            // one.
            const auto column = [](double x) {
                return std::clamp(static_cast<int>(std::lround(CANVAS_WIDTH / 2.0 + x)), 0,
                                  CANVAS_WIDTH);
            };
            const auto row = [](double y) {
                return std::clamp(static_cast<int>(std::lround(CANVAS_HEIGHT / 2.0 - y)), 0,
                                  CANVAS_HEIGHT);
            };
            const int left = column(std::min(line.from.x, line.to.x) - half);
            const int right = column(std::max(line.from.x, line.to.x) + half);
            // Rows count downwards while y grows upwards, so the larger y gives the top. On a
            // canvas 700 high, a level line at y = 10 of width 4 gives rows 338 up to, not
            // including, 342.
            const int top = row(std::max(line.from.y, line.to.y) + half);
            const int bottom = row(std::min(line.from.y, line.to.y) - half);
            const QRgb colour = qRgb(line.colour.red, line.colour.green, line.colour.blue);
            for (int y = top; y < bottom; ++y) {
                std::fill(pixels + y * stride + left, pixels + y * stride + right, colour);
            }
        }
        benchmark::DoNotOptimize(raster.constBits());
    }
    state.counters["shapes"] = static_cast<double>(shapes.size());
}

BENCHMARK(antialiased)->Name("Raster/RandomWalkArt/A2/antialiased")->Unit(benchmark::kMillisecond);
BENCHMARK(solid_boxes)->Name("Raster/RandomWalkArt/A2/solid_floor")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillory
