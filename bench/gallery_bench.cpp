#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QTemporaryDir>

#include <span>
#include <string>

#include "bench_support.h"
#include "drawing/turtle_screen.h"
#include "files/exported_pictures.h"
#include "files/picture_thumbnail.h"
#include "files/recipe_rendering.h"
#include "gallery_model.h"
#include "gallery_window.h"
#include "imaging.h"
#include "recipe/recipe.h"

namespace quillory {
namespace {

Recipe bench_recipe(const ArtStyle& style, std::string_view parameter, std::uint64_t seed)
{
    Recipe recipe;
    recipe.style = std::string(style.name);
    recipe.parameter = std::string(parameter);
    recipe.seed = seed;
    recipe.palette = BENCH_PALETTE;
    return recipe;
}

// The PNG an export writes of `recipe`'s picture: the window's raster at
// one pixel per frame pixel, through the imaging layer, the recipe inside.
QByteArray exported_png(const Recipe& recipe)
{
    TurtleScreen screen(recipe.width, recipe.height, CANVAS_BG);
    screen.set_auto_refresh(false);
    draw_recipe(screen, recipe);
    screen.update();
    return encode_png(screen.raster(), {.recipe = recipe_json(recipe)});
}

std::span<const unsigned char> bytes_of(const QByteArray& bytes)
{
    return {reinterpret_cast<const unsigned char*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size())};
}

// A gallery thumbnail drawn again from the recipe, beside one scaled down
// from the exported PNG's own pixels: the two ways the gallery could make
// it. Both have read the file and its recipe already.
void thumbnail_from_recipe(benchmark::State& state, const ArtStyle* style, std::string_view size)
{
    const Recipe recipe = bench_recipe(*style, size, 7);
    for (auto _ : state) benchmark::DoNotOptimize(thumbnail_of_recipe(recipe, THUMBNAIL_WIDTH));
}

void thumbnail_from_png(benchmark::State& state, const ArtStyle* style, std::string_view size)
{
    const QByteArray png = exported_png(bench_recipe(*style, size, 7));
    for (auto _ : state) benchmark::DoNotOptimize(thumbnail_of_png(bytes_of(png), THUMBNAIL_WIDTH));
    state.counters["png_kB"] = static_cast<double>(png.size()) / 1000;
}

// An export folder of 1,000 small pictures (Dot Art, each a PNG with its
// recipe and a PostScript file; the JPEG, which the gallery never reads
// where there is a PNG, is one shared file's bytes), made once per run.
QString thousand_exports()
{
    static QTemporaryDir folder;
    static const bool made = [] {
        const ArtStyle& dots = *find_style(DOT_ART);
        const QByteArray jpeg =
            encode_jpeg(QImage(CANVAS_WIDTH, CANVAS_HEIGHT, QImage::Format_RGB32), 95);
        for (int number = 0; number < 1000; ++number) {
            const Recipe recipe = bench_recipe(dots, "100", 1000 + number);
            const QString base =
                QDir(folder.path())
                    .filePath(QStringLiteral("dot_art-20250101-120000-%1").arg(number + 2));
            const auto write = [](const QString& path, const QByteArray& bytes) {
                QFile file(path);
                if (file.open(QIODevice::WriteOnly)) file.write(bytes);
            };
            write(base + ".png", render_recipe(recipe, PictureFormat::PNG));
            write(base + ".ps", render_recipe(recipe, PictureFormat::POSTSCRIPT));
            write(base + ".jpg", jpeg);
        }
        return true;
    }();
    (void)made;
    return folder.path();
}

// The rows of `view` that show on screen now.
int rows_in_sight(const QListView& view)
{
    int rows = 0;
    const int count = view.model()->rowCount();
    while (rows < count &&
           view.visualRect(view.model()->index(rows, 0)).intersects(view.viewport()->rect())) {
        ++rows;
    }
    return rows;
}

// The gallery opened on that folder: the folder listed, the window shown,
// and every thumbnail of its first screenful of the folder's part made.
void open_gallery_on_thousand_exports(benchmark::State& state)
{
    const QString folder = thousand_exports();
    int in_sight = 0;
    for (auto _ : state) {
        GalleryModel session;
        GalleryModel exports;
        GalleryWindow window(session, exports, nullptr);
        exports.show_files(exported_picture_files(folder));
        window.show();
        QListView& view = *window.exports_view();
        QApplication::processEvents();
        in_sight = rows_in_sight(view);
        const auto first_screenful_made = [&] {
            for (int row = 0; row < in_sight; ++row) {
                if (!exports.has_thumbnail(row)) return false;
            }
            return true;
        };
        while (!first_screenful_made()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.counters["rows"] = exports.rowCount();
    }
    state.counters["in_sight"] = in_sight;
}

void register_benchmarks()
{
    const ArtStyle& dots = *find_style(DOT_ART);
    const ArtStyle& walks = *find_style(RANDOM_WALK_ART);
    const ArtStyle& circles = *find_style(CIRCLE_ART);
    for (const auto& [style, parameter] :
         {std::pair{&dots, "100"}, std::pair{&dots, "400"}, std::pair{&circles, "14"},
          std::pair{&walks, "A4"}, std::pair{&walks, "A2"}}) {
        const std::string name = bench_name(*style, parameter);
        benchmark::RegisterBenchmark(("Thumbnail/FromRecipe/" + name).c_str(),
                                     thumbnail_from_recipe, style, parameter)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Thumbnail/FromPng/" + name).c_str(), thumbnail_from_png,
                                     style, parameter)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("Gallery/OpenOnThousandExports", open_gallery_on_thousand_exports)
        ->Unit(benchmark::kMillisecond);
}

const bool registered = (register_benchmarks(), true);

}  // namespace
}  // namespace quillory
