// libFuzzer target over the recipe path: whatever bytes arrive as a file,
// finding the recipe line (PNG chunks, JPEG and PDF XMP packets, PostScript
// comments, SVG metadata, a plain line), reading it and replaying it must
// end in a drawing or a RecipeError, never in a crash, a hang or a
// sanitizer report.

#include <cstdint>
#include <span>

#include "base/app_constants.h"
#include "drawing/turtle_screen.h"
#include "files/recipe_embedding.h"
#include "recipe/recipe.h"

namespace {

// Replays go at most this far, so that every input takes milliseconds; the
// program's own bound (MAX_REPLAY_POSITION) is a time bound, not a
// correctness one, and a position beyond it is refused before this.
constexpr std::uint64_t FUZZ_REPLAY_REACH = 1 << 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        quillory::Recipe recipe = quillory::parse_recipe(quillory::recipe_text_in({data, size}));
        recipe.position %= FUZZ_REPLAY_REACH;
        quillory::TurtleScreen screen(recipe.width, recipe.height, quillory::CANVAS_BG,
                                      quillory::TurtleScreen::DisplayListOnly{});
        quillory::draw_recipe(screen, recipe);
    } catch (const quillory::RecipeError&) {
        // The one expected way to refuse a file.
    }
    return 0;
}
