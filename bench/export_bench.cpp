#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "app_constants.h"
#include "art_styles.h"
#include "bench_support.h"
#include "busy_state.h"
#include "canvas_export.h"
#include "qt_text.h"
#include "studio_state.h"

namespace quillory {
namespace {

// Exports the largest picture of a style, as "Tallenna Uudelleen" does, into
// a temporary home folder.
void export_style(benchmark::State& state, std::string_view style, StyleParameters parameters)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    StudioSettings settings;
    settings.art_var.set(to_qstring(style));
    StudioState studio_state;
    TurtleCanvas canvas(CANVAS_WIDTH, CANVAS_HEIGHT, CANVAS_BG);
    canvas.resize(CANVAS_WIDTH, CANVAS_HEIGHT);
    canvas.show();
    art_style_for(style).draw(canvas.screen(), BENCH_PALETTE, parameters);
    studio_state.turtle_canvas = &canvas;
    NoDialogs dialogs;
    BusyState busy;
    CanvasExport exporter(studio_state, settings, busy, dialogs, AtomicFileWriter());

    qint64 postscript_bytes = 0;
    for (auto _ : state) {
        const ExportedFiles files = exporter.export_art();
        state.PauseTiming();
        postscript_bytes = QFileInfo(files.ps).size();
        for (const QString& file : {files.png, files.jpg, files.ps}) QFile::remove(file);
        state.ResumeTiming();
    }
    state.counters["ps_MB"] = static_cast<double>(postscript_bytes) / 1e6;
}

void register_benchmarks()
{
    benchmark::RegisterBenchmark("Export/DotArt/400", export_style, DOT_ART,
                                 StyleParameters{"400", "", ""})
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Export/CircleArt/14", export_style, CIRCLE_ART,
                                 StyleParameters{"", "", "14"})
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Export/RandomWalkArt/A2", export_style, RANDOM_WALK_ART,
                                 StyleParameters{"", "A2", ""})
        ->Unit(benchmark::kMillisecond);
}

const bool registered = (register_benchmarks(), true);

}  // namespace
}  // namespace quillory
