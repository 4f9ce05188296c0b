#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <memory>

#include "bench_support.h"
#include "canvas_export.h"
#include "palette_source.h"
#include "studio.h"
#include "studio_window.h"

namespace quillory {
namespace {

// Each repetition times one start by hand: the first in a fresh process is
// the cold one, the later ones show the same work warm.
void one_start_a_repetition(benchmark::internal::Benchmark* run)
{
    run->UseManualTime()->Iterations(1)->Repetitions(10)->Unit(benchmark::kMillisecond);
}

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

BENCHMARK(start_studio)->Name("Startup/StudioShown")->Apply(one_start_a_repetition);

// Shows the studio and lets the work it schedules after start run, as the
// half second before a person's first click does.
void show_and_settle(Studio& studio)
{
    studio.show();
    QElapsedTimer since_shown;
    since_shown.start();
    while (since_shown.elapsed() < 500) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// A photo chosen in a studio that has just started and shown its window
// (its start-up work done, as when a person reaches for "Valitse kuva"):
// the analysis, palette and preview. The first repetition in a fresh process
// is the first photo after start; the later ones show the same photo warm.
void first_photo(benchmark::State& state, const char* name)
{
    const QString path = QDir(QStringLiteral(QUILLORY_TEST_PHOTOS)).filePath(name);
    for (auto _ : state) {
        Studio studio(std::make_unique<NoDialogs>());
        show_and_settle(studio);
        const auto start = std::chrono::steady_clock::now();
        studio.palette_source().open_image(QFile::encodeName(path));
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        benchmark::DoNotOptimize(studio.document().has_image());
    }
}

// "Tallenna Uudelleen" of the A2 walk (50 colours) in a studio that has just
// started: the first repetition in a fresh process is the first save after
// start, the later ones show it warm.
void first_save(benchmark::State& state)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    for (auto _ : state) {
        Studio studio(std::make_unique<NoDialogs>());
        show_and_settle(studio);
        studio.settings().autosave_var.set(false);
        studio.settings().art_var.set(QStringLiteral("Random Walk Art"));
        studio.settings().size_var.set(QStringLiteral("A2"));
        studio.document().set_image(QStringLiteral("bench"), BENCH_PALETTE);
        studio.create_art();
        const auto start = std::chrono::steady_clock::now();
        studio.canvas_export().save_current_art();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
    }
}

BENCHMARK(first_save)->Name("Startup/FirstSave/RandomWalkArt/A2")->Apply(one_start_a_repetition);

BENCHMARK_CAPTURE(first_photo, coffee, "coffee.png")
    ->Name("Startup/FirstPhoto/coffee.png")
    ->Apply(one_start_a_repetition);
BENCHMARK_CAPTURE(first_photo, picture_0b, "Picture_0B_by_freespace.jpg")
    ->Name("Startup/FirstPhoto/Picture_0B_by_freespace.jpg")
    ->Apply(one_start_a_repetition);

}  // namespace
}  // namespace quillory
