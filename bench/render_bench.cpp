#include <benchmark/benchmark.h>

#include "recipe.h"
#include "recipe_rendering.h"

namespace quillory {
namespace {

// The longest picture: the A2 walk, in 50 colours as a photo's palette has.
Recipe a2_walk()
{
    Recipe recipe;
    recipe.style = "Random Walk Art";
    recipe.parameter = "A2";
    recipe.seed = 2026;
    for (int index = 0; index < 50; ++index) {
        recipe.palette.push_back({static_cast<std::uint8_t>(index * 5),
                                  static_cast<std::uint8_t>(255 - index * 3),
                                  static_cast<std::uint8_t>(index * 37 % 256)});
    }
    return recipe;
}

// quillory-render's work for one output, reading the recipe aside: the
// drawing replayed, then the file's bytes. Wall time.
void render(benchmark::State& state, PictureFormat format, int scale)
{
    const Recipe recipe = a2_walk();
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = static_cast<std::size_t>(render_recipe(recipe, format, scale).size());
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

BENCHMARK_CAPTURE(render, RandomWalkArt_A2_svg, PictureFormat::Svg, 1)
    ->Name("Render/RandomWalkArt/A2/svg")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(render, RandomWalkArt_A2_pdf, PictureFormat::Pdf, 1)
    ->Name("Render/RandomWalkArt/A2/pdf")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(render, RandomWalkArt_A2_png4x, PictureFormat::Png, 4)
    ->Name("Render/RandomWalkArt/A2/png4x")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(render, RandomWalkArt_A2_ps, PictureFormat::PostScript, 1)
    ->Name("Render/RandomWalkArt/A2/ps")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace quillory
