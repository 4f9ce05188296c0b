#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>

#include "studio.h"
#include "studio_window.h"

namespace quillory {
namespace {

// From nothing to the studio window shown with its empty surface painted, as
// at program start. Each repetition is one start: the first one is the cold
// start a fresh process pays, the others show it warm.
void start_studio(benchmark::State& state)
{
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Studio studio;
        studio.show();
        QCoreApplication::processEvents();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        benchmark::DoNotOptimize(studio.window().isVisible());
    }
}

BENCHMARK(start_studio)
    ->Name("Startup/StudioShown")
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(10)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillory
