#include <QDir>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "imaging.h"
#include "palette/palette.h"

namespace quillory {
namespace {

const char* const PHOTOS[] = {"astronaut.png",
                              "coffee.png",
                              "Wood.jpg",
                              "Picture_0B_by_freespace.jpg",
                              "picosdeeuropa_by_Aitzol_Berasategi.jpg",
                              "seeding_by_Clements_Engelhardt.jpg"};

// A shared photo's path by its name; a path made at run time stays as it is.
std::string photo_path(const char* name)
{
    return QDir(QStringLiteral(QUILLORY_TEST_PHOTOS))
        .filePath(QString::fromUtf8(name))
        .toStdString();
}

// Photos made at run time, which no repository holds: the paths in
// QUILLORY_BENCH_PHOTOS, separated by ':' (scripts/palette_speed.sh gives
// a baseline copy of the largest progressive photo this way).
std::vector<std::string> photos_made_at_run_time()
{
    std::vector<std::string> paths;
    const char* const listed = std::getenv("QUILLORY_BENCH_PHOTOS");
    for (const QString& path :
         QString::fromLocal8Bit(listed ? listed : "").split(u':', Qt::SkipEmptyParts)) {
        paths.push_back(path.toStdString());
    }
    return paths;
}

// The whole "Valitse kuva" analysis: decoding at preview size (the preview
// itself comes out of this decode) and the palette.
void choose_photo(benchmark::State& state, const char* name)
{
    const std::string path = photo_path(name);
    for (auto _ : state) {
        benchmark::DoNotOptimize(extract_palette(load_photo(path)));
    }
}

// The decode alone, reading the file included.
void decode_photo_file(benchmark::State& state, const char* name)
{
    const std::string path = photo_path(name);
    for (auto _ : state) {
        benchmark::DoNotOptimize(load_photo(path));
    }
}

// The palette alone, from an already decoded photo.
void cluster_palette(benchmark::State& state, const char* name)
{
    const Photo photo = load_photo(photo_path(name));
    for (auto _ : state) {
        benchmark::DoNotOptimize(extract_palette(photo));
    }
}

// The palette at another size, from the photo kept decoded: what the
// strip's "Värien määrä" costs.
void recount_palette(benchmark::State& state, const char* name)
{
    const Photo photo = load_photo(photo_path(name));
    const int colour_count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(extract_palette(photo, colour_count));
    }
}

// The Lanczos preview, beyond the decode it shares with the palette.
void preview_photo(benchmark::State& state, const char* name)
{
    const Photo photo = load_photo(photo_path(name));
    for (auto _ : state) {
        benchmark::DoNotOptimize(make_preview(photo));
    }
}

// Each kind of benchmark for the photo at `path`, named by `name`.
void register_photo(const std::string& name, const std::string& path)
{
    const std::pair<const char*, void (*)(benchmark::State&, const char*)> KINDS[] = {
        {"preview", preview_photo},
        {"decode", decode_photo_file},
        {"decode+extract", choose_photo},
        {"extract", cluster_palette},
    };
    static std::deque<std::string> kept_paths;  // held by the benchmarks until the end
    const char* const kept = kept_paths.emplace_back(path).c_str();
    for (const auto& [kind, run] : KINDS) {
        benchmark::RegisterBenchmark(("Palette/" + std::string(kind) + "/" + name).c_str(), run,
                                     kept)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();  // libvips decodes and encodes on threads of its own
    }
}

void register_benchmarks()
{
    for (const char* name : PHOTOS) register_photo(name, name);
    for (const std::string& path : photos_made_at_run_time()) {
        register_photo(QFileInfo(QString::fromStdString(path)).fileName().toStdString(), path);
    }
}

// The largest photo, beside its whole analysis above.
void register_recount_benchmarks()
{
    const char* const largest = "seeding_by_Clements_Engelhardt.jpg";
    auto* recount = benchmark::RegisterBenchmark(
        ("Palette/recount/" + std::string(largest)).c_str(), recount_palette, largest);
    for (const int count : PALETTE_SIZES) recount->Arg(count);
    recount->Unit(benchmark::kMillisecond)->UseRealTime();
}

const bool registered = (register_benchmarks(), register_recount_benchmarks(), true);

}  // namespace
}  // namespace quillory
