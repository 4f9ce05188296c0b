#include <QDir>

#include <benchmark/benchmark.h>

#include <string>
#include <utility>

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

std::string photo_path(const char* name)
{
    return QDir(QStringLiteral(QUILLORY_TEST_PHOTOS))
        .filePath(QString::fromUtf8(name))
        .toStdString();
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

void register_benchmarks()
{
    const std::pair<const char*, void (*)(benchmark::State&, const char*)> KINDS[] = {
        {"preview", preview_photo},
        {"decode", decode_photo_file},
        {"decode+extract", choose_photo},
        {"extract", cluster_palette},
    };
    for (const char* name : PHOTOS) {
        for (const auto& [kind, run] : KINDS) {
            benchmark::RegisterBenchmark(("Palette/" + std::string(kind) + "/" + name).c_str(), run,
                                         name)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();  // libvips decodes and encodes on threads of its own
        }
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
