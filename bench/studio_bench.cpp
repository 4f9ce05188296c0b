#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

#include "bench_support.h"
#include "studio.h"

namespace quillory {
namespace {

// "Luo Art" as a whole, as the shown window runs it: a fresh surface, the
// drawing and what the studio does around it (auto-save off). Between presses
// the deferred deletes are done, as the window's event loop does them: the
// view each press replaces dies there, and memory stays flat over presses.
void press_luo_art(benchmark::State& state, const char* style, const char* parameter)
{
    Studio studio(std::make_unique<NoDialogs>());
    studio.show();
    studio.document().set_image(QStringLiteral("bench"), BENCH_PALETTE);
    StudioSettings& settings = studio.settings();
    settings.autosave_var.set(false);
    settings.art_var.set(QString::fromUtf8(style));
    settings.size_var.set(QString::fromUtf8(parameter));
    settings.dot_var.set(QString::fromUtf8(parameter));
    for (auto _ : state) {
        studio.create_art();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void register_benchmarks()
{
    benchmark::RegisterBenchmark("LuoArt/RandomWalkArt/A2", press_luo_art, "Random Walk Art", "A2")
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LuoArt/DotArt/100", press_luo_art, "Dot Art", "100")
        ->Unit(benchmark::kMillisecond);
}

const bool registered = (register_benchmarks(), true);

}  // namespace
}  // namespace quillory
