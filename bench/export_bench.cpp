#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

#include "base/app_constants.h"
#include "bench_support.h"
#include "busy_state.h"
#include "canvas_export.h"
#include "drawing/art_styles.h"
#include "qt_text.h"
#include "studio_document.h"
#include "studio_settings.h"

namespace quillory {
namespace {

// Exports the largest picture of a style, as "Tallenna Uudelleen" does, into
// a temporary home folder.
void export_style(benchmark::State& state, const ArtStyle* style)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    StudioSettings settings;
    settings.art_var.set(to_qstring(style->name));
    StudioDocument document;
    auto screen = std::make_unique<TurtleScreen>(CANVAS_WIDTH, CANVAS_HEIGHT, CANVAS_BG);
    style->draw(*screen, BENCH_PALETTE, style->parameter_choices.back());
    document.replace_surface(std::move(screen));
    NoDialogs dialogs;
    BusyState busy;
    CanvasExport exporter(document, settings, busy, dialogs, AtomicFileWriter());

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

// "Export/DotArt/400", …: every style with the largest choice of its parameter.
void register_benchmarks()
{
    for (const ArtStyle& style : art_styles()) {
        benchmark::RegisterBenchmark(
            ("Export/" + bench_name(style, style.parameter_choices.back())).c_str(), export_style,
            &style)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();  // libvips decodes and encodes on threads of its own
    }
}

const bool registered = (register_benchmarks(), true);

}  // namespace
}  // namespace quillory
