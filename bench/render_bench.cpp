#include <benchmark/benchmark.h>

#include <QColor>
#include <QImage>

#include <memory>
#include <string>

#include "base/app_constants.h"
#include "drawing/shape_rasteriser.h"
#include "drawing/turtle_screen.h"
#include "files/png_stream_writer.h"
#include "files/recipe_rendering.h"
#include "recipe/recipe.h"

namespace quillory {
namespace {

// The longest picture: the A2 walk, in 50 colours as a photo's palette has.
Recipe a2_walk()
{
    Recipe recipe;
    recipe.style = "Random Walk Art";
    recipe.parameter = "A2";
    recipe.seed = 2026;
    for (int index = 0; index < 50; ++index) {
        recipe.palette.push_back({static_cast<std::uint8_t>(index * 5),
                                  static_cast<std::uint8_t>(255 - index * 3),
                                  static_cast<std::uint8_t>(index * 37 % 256)});
    }
    return recipe;
}

// quillory-render's work for one output, reading the recipe aside: the
// drawing replayed, then the file's bytes. Wall time; for a PNG also its
// pixels a second, alike at every scale when each costs the same.
void render(benchmark::State& state, PictureFormat format, int scale)
{
    const Recipe recipe = a2_walk();
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = static_cast<std::size_t>(render_recipe(recipe, format, scale).size());
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    if (format == PictureFormat::PNG) {
        state.counters["Mpixels"] = benchmark::Counter(
            static_cast<double>(recipe.width) * recipe.height * scale * scale / 1e6,
            benchmark::Counter::kIsIterationInvariantRate);
    }
}

// "Render/RandomWalkArt/A2/svg", …: each output quillory-render writes, the
// PNG at 1 × beside the PostScript (the export it should keep up with), and
// the PNG at 16 × beside 4 ×: 16 times the pixels should take about 16 times
// as long.
void register_benchmarks()
{
    struct Output {
        const char* name;
        PictureFormat format;
        int scale;
    };
    const Output outputs[] = {
        {"svg", PictureFormat::SVG, 1},     {"pdf", PictureFormat::PDF, 1},
        {"png", PictureFormat::PNG, 1},     {"png4x", PictureFormat::PNG, 4},
        {"png16x", PictureFormat::PNG, 16}, {"ps", PictureFormat::POSTSCRIPT, 1}};
    for (const auto& [name, format, scale] : outputs) {
        benchmark::RegisterBenchmark((std::string("Render/RandomWalkArt/A2/") + name).c_str(),
                                     render, format, scale)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
}

const bool registered = (register_benchmarks(), true);

// The A2 walk's display list, replayed once.
const TurtleScreen& a2_walk_drawn()
{
    static const std::unique_ptr<TurtleScreen> screen = [] {
        auto drawn = std::make_unique<TurtleScreen>(CANVAS_WIDTH, CANVAS_HEIGHT, CANVAS_BG,
                                                    TurtleScreen::DisplayListOnly{});
        drawn->set_auto_refresh(false);
        draw_recipe(*drawn, a2_walk());
        return drawn;
    }();
    return *screen;
}

// The PNG's pixels alone, drawn and deflated on one thread or on more, side
// by side at each scale: "Render/RandomWalkArt/A2/png/scale:8/threads:2".
// Wall time: the threads' work is the same, done at once.
void png_by_threads(benchmark::State& state)
{
    const TurtleScreen& screen = a2_walk_drawn();
    const auto scale = static_cast<int>(state.range(0));
    const Banding banding{.threads = static_cast<int>(state.range(1))};
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = static_cast<std::size_t>(drawing_png(screen, scale, "", banding).size());
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["Mpixels"] = benchmark::Counter(
        static_cast<double>(screen.width()) * screen.height() * scale * scale / 1e6,
        benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(png_by_threads)
    ->Name("Render/RandomWalkArt/A2/png")
    ->ArgNames({"scale", "threads"})
    ->ArgsProduct({{1, 4, 8}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The band of 256 rows across the middle of the walk at `scale` ×, drawn.
QImage a2_walk_middle_band(int scale)
{
    const TurtleScreen& screen = a2_walk_drawn();
    constexpr int BAND_ROWS = 256;
    QImage band(screen.width() * scale, BAND_ROWS, QImage::Format_RGB32);
    band.setDevicePixelRatio(scale);
    band.fill(QColor(CANVAS_BG.red, CANVAS_BG.green, CANVAS_BG.blue));
    const int first_row = screen.height() * scale / 2 / BAND_ROWS * BAND_ROWS;
    ShapeRasteriser rasteriser(band, screen.width(), screen.height(), first_row);
    for (const Shape& shape : screen.display_list()) rasteriser.draw(shape);
    return band;
}

// Compressing alone: that band filtered and deflated as the PNG's piece of
// it, "Render/RandomWalkArt/A2/png_band_deflate/scale:4"; against the whole
// PNG's time above (a band of 11 at 4 ×), the share compression takes.
void png_band_deflate(benchmark::State& state)
{
    const QImage band = a2_walk_middle_band(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = static_cast<std::size_t>(PngStreamWriter::deflate_rows(band).bytes.size());
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["Mpixels"] =
        benchmark::Counter(static_cast<double>(band.width()) * band.height() / 1e6,
                           benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(png_band_deflate)
    ->Name("Render/RandomWalkArt/A2/png_band_deflate")
    ->ArgName("scale")
    ->Arg(4)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillory
