#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include "app_constants.h"
#include "art_styles.h"
#include "bench_support.h"
#include "turtle_canvas.h"

namespace quillory {
namespace {

// Draws one picture per iteration into a freshly shown view, with every
// screen update presented, as "Luo Art" does.
void draw_style(benchmark::State& state, std::string_view style, StyleParameters parameters)
{
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TurtleCanvas canvas(CANVAS_WIDTH, CANVAS_HEIGHT, CANVAS_BG);
        canvas.resize(CANVAS_WIDTH, CANVAS_HEIGHT);
        canvas.show();
        QCoreApplication::processEvents();
        const int painted_before = canvas.paint_count();
        canvas.screen().set_auto_refresh(false);
        state.ResumeTiming();

        art_style_for(style).draw(canvas.screen(), BENCH_PALETTE, parameters);
        QCoreApplication::processEvents();  // the repaint a finished drawing leaves queued

        state.PauseTiming();
        frames = canvas.paint_count() - painted_before;
        benchmark::DoNotOptimize(canvas.screen().raster().constBits());
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
}

void register_benchmarks()
{
    for (const char* count : {"100", "225", "400"}) {
        benchmark::RegisterBenchmark((std::string("DotArt/") + count).c_str(), draw_style, DOT_ART,
                                     StyleParameters{count, "", ""})
            ->Unit(benchmark::kMillisecond);
    }
    for (const char* count : {"5", "7", "10", "14"}) {
        benchmark::RegisterBenchmark((std::string("CircleArt/") + count).c_str(), draw_style,
                                     CIRCLE_ART, StyleParameters{"", "", count})
            ->Unit(benchmark::kMillisecond);
    }
    for (const CompositionSize& size : size_mapping) {
        benchmark::RegisterBenchmark(("RandomWalkArt/" + std::string(size.key)).c_str(), draw_style,
                                     RANDOM_WALK_ART,
                                     StyleParameters{"", std::string(size.key), ""})
            ->Unit(benchmark::kMillisecond);
    }
}

const bool registered = (register_benchmarks(), true);

}  // namespace
}  // namespace quillory
