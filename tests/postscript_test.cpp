#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <ranges>
#include <string>
#include <string_view>

#include "base/app_constants.h"
#include "drawing/art_styles.h"
#include "drawing/random.h"
#include "drawing/turtle_screen.h"
#include "files/postscript_writer.h"
#include "files/recipe_embedding.h"
#include "test_support.h"

namespace quillory {
namespace {

TEST(PostScript, RendersWithGhostscriptToThePictureOnScreen)
{
    seed_random(42);
    TurtleScreen screen(CANVAS_WIDTH, CANVAS_HEIGHT, CANVAS_BG);
    const Palette palette{{200, 30, 40}, {20, 60, 180}, {30, 160, 60}, {20, 20, 20}};
    find_style(CIRCLE_ART)->draw(screen, palette, "7");
    find_style(RANDOM_WALK_ART)->draw(screen, palette, "A4");
    find_style(DOT_ART)->draw(screen, palette, "100");
    const std::string document = postscript_document(screen);
    EXPECT_NE(document.find("%%BoundingBox: 0 0 980 700\n"), std::string::npos);
    EXPECT_TRUE(document.ends_with("showpage\n%%Trailer\n%%EOF\n"));

    QTemporaryDir folder;
    const QString page = QDir(folder.path()).filePath("page.ps");
    testing::write_file(page, QByteArray::fromStdString(document));
    const QImage rendered = testing::ghostscript_page(page).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(rendered.size(), QSize(980, 700));
    const QImage& raster = screen.raster();
    // Both antialias edges their own way; anything misplaced, missing, mirrored
    // or of another colour would be far beyond this.
    EXPECT_LT(testing::mean_channel_difference(raster, rendered), 4.0);
    EXPECT_EQ(rendered.pixel(2, 2), raster.pixel(2, 2));  // the background reaches the corners
}

// Components run from 0 to 1, 255 being full: (255, 128, 0) is
// 1 0.5019607843137255 0, in the shortest form that reads back exactly.
TEST(PostScript, WritesEachColourAsItsComponentsOf255)
{
    TurtleScreen screen(100, 80, {255, 250, 240}, TurtleScreen::DisplayListOnly{});
    screen.add(DotShape{{0, 0}, 10, {255, 128, 0}});
    const std::string document = postscript_document(screen);
    EXPECT_NE(document.find("/c0 {1 0.5019607843137255 0 setrgbcolor} bind def\n"),
              std::string::npos)
        << document;
    EXPECT_NE(document.find("\n1 0.9803921568627451 0.9411764705882353 setrgbcolor\n"),
              std::string::npos)
        << document;
}

// DSC's lines hold at most 255 characters, the line end not counted: the
// recipe comment too, whatever the recipe's length. A recipe line is ASCII
// (recipe_json writes other characters as escapes), so bytes are characters.
TEST(PostScript, KeepsEveryLineWithinDscBoundAndTheRecipeWhole)
{
    const TurtleScreen screen(100, 80, CANVAS_BG, TurtleScreen::DisplayListOnly{});
    for (const std::size_t length : {1, 199, 200, 201, 237, 238, 255, 256, 4000}) {
        const std::string recipe = "{" + std::string(length - 1, 'x');
        const std::string document = postscript_document(screen, recipe);
        std::size_t longest = 0;
        for (const auto line : std::views::split(std::string_view(document), '\n')) {
            longest = std::max(longest, static_cast<std::size_t>(std::ranges::distance(line)));
        }
        EXPECT_LE(longest, 255U) << length;
        const auto* bytes = reinterpret_cast<const unsigned char*>(document.data());
        EXPECT_EQ(recipe_text_in({bytes, document.size()}), recipe) << length;
    }
}

// The recipe comes in pieces of 200 characters, as in every export so far:
// longer pieces would still fit DSC's lines, but a picture drawn again from
// an older export would no longer be the same bytes.
TEST(PostScript, CutsTheRecipeInPiecesOfTwoHundredCharacters)
{
    const std::string recipe = "{" + std::string(400, 'x');  // two whole pieces and one character
    EXPECT_EQ(postscript_recipe_comment(recipe), "%%QuilloryRecipe: " + recipe.substr(0, 200) +
                                                     "\n%%+ " + recipe.substr(200, 200) + "\n%%+ " +
                                                     recipe.substr(400) + "\n");
}

}  // namespace
}  // namespace quillory
