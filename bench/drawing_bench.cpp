#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include "base/app_constants.h"
#include "bench_support.h"
#include "drawing/art_styles.h"
#include "turtle_canvas.h"

namespace quillory {
namespace {

// Draws one picture per iteration into a freshly shown view, with every
// screen update presented, as "Luo Art" does.
void draw_style(benchmark::State& state, const ArtStyle* style, std::string_view parameter)
{
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TurtleScreen screen(CANVAS_WIDTH, CANVAS_HEIGHT, CANVAS_BG);
        TurtleCanvas canvas(screen);
        canvas.resize(CANVAS_WIDTH, CANVAS_HEIGHT);
        canvas.show();
        QCoreApplication::processEvents();
        const int painted_before = canvas.paint_count();
        screen.set_auto_refresh(false);
        state.ResumeTiming();

        style->draw(screen, BENCH_PALETTE, parameter);
        QCoreApplication::processEvents();  // the repaint a finished drawing leaves queued

        state.PauseTiming();
        frames = canvas.paint_count() - painted_before;
        benchmark::DoNotOptimize(screen.raster().constBits());
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
}

// "DotArt/100", "RandomWalkArt/A2", …: every style with every choice of its parameter.
void register_benchmarks()
{
    for (const ArtStyle& style : art_styles()) {
        for (const std::string_view parameter : style.parameter_choices) {
            benchmark::RegisterBenchmark(bench_name(style, parameter).c_str(), draw_style, &style,
                                         parameter)
                ->Unit(benchmark::kMillisecond);
        }
    }
}

const bool registered = (register_benchmarks(), true);

}  // namespace
}  // namespace quillory
