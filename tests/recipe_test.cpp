/*
 * Checks that a drawing can be made again from its recipe: first on the recipe's text, then by
 * replaying in this process, then through the studio and the separate quillory-render program. The
 * studio tests draw and export, then read the recipe back out of the files, or run the renderer on
 * an export and compare its output with the studio's. Drawing takes numbers from one process-wide
 * generator, so a recipe records a seed and a position in its sequence. A picture has to be drawn
 * before its vector files are saved.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <string>

#include "base/app_constants.h"
#include "canvas_export.h"
#include "drawing/random.h"
#include "files/postscript_writer.h"
#include "files/recipe_embedding.h"
#include "photo/photo_file.h"
#include "recipe/recipe.h"
#include "refused_recipes.h"
#include "studio_fixture.h"
#include "studio_window.h"

namespace quillory {
namespace {

using testing::replaced;
using testing::sample_recipe;
using testing::some_photo;

TEST(RecipeLine, ReadsBackWhatItWrote)
{
    const std::string line = recipe_json(sample_recipe());
    EXPECT_EQ(line.find('\n'), std::string::npos);
    // As a quoted hex string the seed keeps its 64 bits; a JSON number read as a double could be
    // rounded above 2 to the 53.
    EXPECT_NE(line.find("\"seed\":\"0xfedcba9876543210\""), std::string::npos);
    EXPECT_NE(line.find("\"palette\":[\"#112233\",\"#aa5500\",\"#fffaf0\"]"), std::string::npos);
    EXPECT_EQ(parse_recipe(line), sample_recipe());
}

// The line is refused as no usable recipe, with a reason that holds `reason`.
void expect_refused(const std::string& line, const std::string& reason = {})
{
    try {
        (void)parse_recipe(line);
        FAIL() << "accepted " << line;
    } catch (const RecipeError& error) {
        const std::string message = error.what();
        EXPECT_TRUE(message.starts_with("Resepti ei kelpaa: ")) << message;
        // With no reason given the search is for an empty text, which is found at 0, so the prefix
        // alone decides.
        EXPECT_NE(message.find(reason), std::string::npos) << message;
    }
}

class RefusedRecipe : public ::testing::TestWithParam<testing::BadRecipe> {};

TEST_P(RefusedRecipe, IsRefusedWithAReason)
{
    const std::string line = GetParam().spoil(recipe_json(sample_recipe()));
    expect_refused(line, GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(Spoiled, RefusedRecipe, ::testing::ValuesIn(testing::refused_recipes()),
                         testing::CaseName());

struct PositionCase {
    std::string name;
    std::string written;                    // as the line holds it
    std::optional<std::uint64_t> expected;  // nothing: refused
};

class RecipePosition : public ::testing::TestWithParam<PositionCase> {};

// A replay discards `position` outputs one by one, so every position read
// must be within reach of a replay of about a second.
TEST_P(RecipePosition, IsReadWithinReachOrRefused)
{
    // The sample's position has to be 123456, written just so. The text is replaced and not the
    // number, since a form such as 1e3 cannot be set through the integer field.
    const std::string line = replaced(recipe_json(sample_recipe()), "\"position\":123456",
                                      "\"position\":" + GetParam().written);
    // Asks whether a value is there, not whether it is nonzero: the case zero expects 0 to be
    // read.
    if (GetParam().expected) {
        EXPECT_EQ(parse_recipe(line).position, *GetParam().expected);
    } else {
        expect_refused(line);
    }
}

// Whole numbers count however they are written: 1.5e1 is 15. MAX_REPLAY_POSITION is the last one
// accepted. 36893488147419103232 is 2 to the 65, which would wrap to 0 in 64 bits; -0.5 would be
// cut to 0 and 123456.25 to the sample's own position, so these show that nothing is wrapped or
// rounded into range.
INSTANTIATE_TEST_SUITE_P(
    Numbers, RecipePosition,
    ::testing::Values(
        PositionCase{"zero", "0", 0}, PositionCase{"exponent_form", "1e3", 1000},
        PositionCase{"last_in_reach", std::to_string(MAX_REPLAY_POSITION), MAX_REPLAY_POSITION},
        PositionCase{"one_beyond_reach", std::to_string(MAX_REPLAY_POSITION + 1), {}},
        PositionCase{"two_to_the_53", "9007199254740992", {}},
        PositionCase{"beyond_64_bits", "36893488147419103232", {}},
        PositionCase{"huge_exponent", "1e300", {}}, PositionCase{"negative", "-1", {}},
        PositionCase{"negative_zero_fraction", "-0.5", {}},
        PositionCase{"fractional_exponent", "1.5e1", 15}, PositionCase{"fraction", "123456.25", {}},
        PositionCase{"text", "\"123456\"", {}}),
    testing::CaseName());

TEST(RecipeReplay, LeavesTheProcessWideGeneratorWhereItWas)
{
    // One number is taken after seeding, so the generator stands away from its start and a replay
    // that merely reseeded it would be noticed.
    seed_random(99);
    (void)random_int(0, 10);
    const std::uint64_t position = random_engine().position();
    // A copy, which goes on by itself: its next output is what the shared generator must give
    // after the replay.
    CountingEngine expected = random_engine();
    TurtleScreen screen(CANVAS_WIDTH, CANVAS_HEIGHT, CANVAS_BG, TurtleScreen::DisplayListOnly{});
    draw_recipe(screen, sample_recipe());
    // Without something drawn, an unmoved generator would prove nothing.
    EXPECT_FALSE(screen.display_list().empty());
    EXPECT_EQ(random_engine().start_seed(), 99u);
    EXPECT_EQ(random_engine().position(), position);
    // Comes last, as taking an output moves the position checked above.
    EXPECT_EQ(random_engine()(), expected());
}

TEST(RecipeReplay, RefusesAPositionBeyondReach)
{
    Recipe far = sample_recipe();
    // Set in the struct, past parse_recipe, so draw_recipe has to check the position itself, and
    // before it draws anything.
    far.position = std::uint64_t{1} << 53;
    TurtleScreen screen(CANVAS_WIDTH, CANVAS_HEIGHT, CANVAS_BG, TurtleScreen::DisplayListOnly{});
    EXPECT_THROW(draw_recipe(screen, far), RecipeError);
    EXPECT_TRUE(screen.display_list().empty());
}

QByteArray read_all(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

Recipe recipe_of_file(const QString& path)
{
    // Serves PostScript, SVG and PDF as well as pictures, despite the name read_photo_file; an
    // unusable recipe leaves as a RecipeError.
    return parse_recipe(recipe_text_in(read_photo_file(QFile::encodeName(path).toStdString())));
}

// A studio that has drawn a picture and saved it.
class Reproducible : public testing::StudioFixture {
protected:
    // Draws `style` with `parameter` (saved automatically) and returns the
    // exported files' common path without suffix.
    QString draw(const QString& style, const QString& parameter)
    {
        if (!studio->document().has_image()) choose(some_photo());
        studio->settings().art_var.set(style);
        studio->settings().parameter_var(*find_style(style.toStdString())).set(parameter);
        // New files are found by comparing the listing before and after, so create_art has to have
        // saved by the time it returns. The first new name is enough, as the files of one export
        // differ in suffix alone; with nothing new the result is empty.
        const QStringList before = home.exported_files();
        studio->create_art();
        for (const QString& name : home.exported_files()) {
            if (!before.contains(name)) {
                return QDir(home.exports()).filePath(QFileInfo(name).completeBaseName());
            }
        }
        return {};
    }

    // Runs quillory-render; its exit status.
    int render(const QStringList& arguments)
    {
        // A start that fails or a run over 60 seconds gives -1, which no test here expects, and
        // leaves errors as the run before set it.
        QProcess tool;
        tool.start(QUILLORY_RENDER, arguments);
        if (!tool.waitForFinished(60000)) return -1;
        errors = QString::fromUtf8(tool.readAllStandardError());
        return tool.exitCode();
    }

    QString out(const QString& name) { return QDir(home.path()).filePath(name); }

    // Saves the picture as SVG and PDF from the canvas's menu and returns
    // their common path without suffix.
    QString save_vectors()
    {
        studio->window().save_vectors_action()->trigger();
        // Newest first, so after several saves the first name belongs to the latest. The PDF has
        // the same base name.
        const QStringList svgs = QDir(home.exports()).entryList({"*.svg"}, QDir::Files, QDir::Time);
        if (svgs.isEmpty()) return {};
        return QDir(home.exports()).filePath(QFileInfo(svgs[0]).completeBaseName());
    }

    // Standard error of the last run that finished; the next one replaces it.
    QString errors;
};

TEST_F(Reproducible, EveryExportedFileHoldsTheRecipeOfItsDrawing)
{
    // This first drawing uses up random numbers, so the second has a position above 0 to record.
    draw("Circle Art", "5");
    const QString base = draw("Dot Art", "225");  // the generator has moved on since the start
    ASSERT_FALSE(base.isEmpty());
    const Recipe drawn = *studio->document().recipe();
    EXPECT_GT(drawn.position, 0u);
    EXPECT_EQ(drawn.palette, studio->document().rgb_colors());
    for (const char* suffix : {".png", ".jpg", ".ps"}) {
        EXPECT_EQ(recipe_of_file(base + suffix), drawn) << suffix;
    }
}

TEST_F(Reproducible, EachStyleDrawsTheSameShapesAgainFromItsRecipe)
{
    for (const auto& [style, parameter] :
         {std::pair{"Dot Art", "100"}, std::pair{"Random Walk Art", "A4"},
          std::pair{"Circle Art", "7"}}) {
        draw(style, parameter);
        // Replays onto a screen of its own with no file in between, so a difference comes from the
        // drawing and not from reading an export.
        TurtleScreen again(CANVAS_WIDTH, CANVAS_HEIGHT, CANVAS_BG);
        draw_recipe(again, *studio->document().recipe());
        EXPECT_EQ(postscript_document(again), postscript_document(studio->turtle_screen()))
            << style;
    }
}

TEST_F(Reproducible, RendererRemakesThePostScriptFileByteForByteFromEveryExport)
{
    const QString base = draw("Random Walk Art", "A4");
    const QString vectors = save_vectors();
    ASSERT_FALSE(vectors.isEmpty());
    for (const QString& input :
         {base + ".png", base + ".jpg", vectors + ".svg", vectors + ".pdf"}) {
        // again.ps is written anew in each round; the status is asserted first so that a failed
        // run is not judged by the file of the round before.
        ASSERT_EQ(render({input, "-o", out("again.ps")}), 0) << errors.toStdString();
        EXPECT_EQ(read_all(out("again.ps")), read_all(base + ".ps")) << input.toStdString();
    }
}

TEST_F(Reproducible, RenderedPngEqualsTheRasterOnScreenAndScales)
{
    const QString base = draw("Circle Art", "7");
    ASSERT_EQ(render({base + ".ps", "-o", out("again.png")}), 0) << errors.toStdString();
    // Both sides are brought to one pixel format, as QImage's comparison takes the format into
    // account.
    const QImage on_screen = studio->turtle_screen().raster().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(QImage(out("again.png")).convertToFormat(QImage::Format_RGB32), on_screen);

    ASSERT_EQ(render({base + ".jpg", "-o", out("print.png"), "--scale", "4"}), 0);
    const QImage print(out("print.png"));
    EXPECT_EQ(print.size(), QSize(3920, 2800));
    EXPECT_EQ(recipe_of_file(out("print.png")), *studio->document().recipe());
}

TEST_F(Reproducible, SvgAndPdfLookLikeThePictureOnScreen)
{
    // One fixed walk: how far Ghostscript's edges stray depends on how many
    // edges a walk has (4.1 to 5.2 over 30 random walks), and a random one
    // now and then came close to the bound below.
    seed_random(20261215);
    const QString base = draw("Random Walk Art", "A4");
    const QImage on_screen = studio->turtle_screen().raster().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(render({base + ".ps", "-o", out("picture.svg")}), 0) << errors.toStdString();
    ASSERT_EQ(render({base + ".ps", "-o", out("picture.pdf")}), 0) << errors.toStdString();
    const QImage svg =
        testing::rsvg_picture(out("picture.svg")).convertToFormat(QImage::Format_RGB32);
    const QImage pdf =
        testing::ghostscript_page(out("picture.pdf")).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(svg.size(), on_screen.size());
    ASSERT_EQ(pdf.size(), on_screen.size());
    // Each renderer antialiases edges its own way (measured: about 0.5 for
    // librsvg, 4 for Ghostscript, of 255); a shape misplaced, missing,
    // mirrored or of another colour would be far beyond these.
    EXPECT_LT(testing::mean_channel_difference(svg, on_screen), 2.0);
    EXPECT_LT(testing::mean_channel_difference(pdf, on_screen), 6.0);
    EXPECT_EQ(recipe_of_file(base + ".ps"), *studio->document().recipe());
    EXPECT_EQ(testing::pdf_information(out("picture.pdf"), "Title"), "picture.pdf");
}

struct UnusableInput {
    std::string name;
    std::function<QByteArray()> content;  // of the input file, made when the test runs
};

// Reproducible is already a test fixture, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class RendererRefuses : public Reproducible, public ::testing::WithParamInterface<UnusableInput> {};

TEST_P(RendererRefuses, WithAReasonAndNoOutputFile)
{
    const QString input = out("input");
    testing::write_file(input, GetParam().content());
    // The suffixes ask for four output formats in turn. Status 1 here stands apart from the 2 of a
    // usage error.
    for (const char* output : {"out.svg", "out.pdf", "out.png", "out.ps"}) {
        EXPECT_EQ(render({input, "-o", out(output)}), 1) << output;
        EXPECT_FALSE(errors.isEmpty());
        EXPECT_FALSE(errors.contains(QChar(0x1b))) << errors.toStdString();
        EXPECT_FALSE(QFileInfo::exists(out(output))) << output;
    }
    // Hidden files are listed too, so a leftover temporary file would also fail the test.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), QStringList("input"));
}

// QByteArray's replace leaves the text alone when the part is absent, so these cases count on the
// sample having the style Random Walk Art and the version 0.1.0. Left unchanged, the recipe would
// be valid and the expected refusal would not come.
INSTANTIATE_TEST_SUITE_P(
    Inputs, RendererRefuses,
    ::testing::Values(
        UnusableInput{
            "cut recipe",
            [] { return QByteArray::fromStdString(recipe_json(sample_recipe())).left(80); }},
        UnusableInput{"unknown style",
                      [] {
                          return QByteArray::fromStdString(recipe_json(sample_recipe()))
                              .replace("Random Walk Art", "Square Art");
                      }},
        UnusableInput{"photo without a recipe", [] { return read_all(some_photo()); }},
        UnusableInput{"PostScript without a recipe",
                      [] { return QByteArray("%!PS-Adobe-3.0\n%%EndComments\nshowpage\n"); }},
        UnusableInput{"empty file", [] { return QByteArray(); }},
        UnusableInput{"position two to the 53",
                      [] {
                          // The limit's digits mark the place in the line; they are then exchanged
                          // for a number beyond reach.
                          Recipe far = sample_recipe();
                          far.position = MAX_REPLAY_POSITION;
                          return QByteArray::fromStdString(recipe_json(far))
                              .replace(std::to_string(MAX_REPLAY_POSITION).c_str(),
                                       "9007199254740992");
                      }},
        UnusableInput{"escape sequence in the style",
                      [] {
                          // These are raw control bytes, not JSON escapes, and the message must
                          // still come out without the escape character.
                          return QByteArray::fromStdString(recipe_json(sample_recipe()))
                              .replace("Random Walk Art", "\u001b[2J\u001b]0;x\u0007");
                      }},
        UnusableInput{"100 MB version",
                      [] {
                          return QByteArray::fromStdString(recipe_json(sample_recipe()))
                              .replace("0.1.0", QByteArray(100 << 20, '9'));
                      }}),
    testing::CaseName());

TEST_F(Reproducible, RendererExplainsItsUsage)
{
    // No arguments, an unsupported suffix and a scale of 0 are usage errors with status 2. The
    // test makes no recipe.json, so the arguments have to be judged before the input is read.
    EXPECT_EQ(render({}), 2);
    EXPECT_EQ(render({"recipe.json", "-o", out("picture.gif")}), 2);
    EXPECT_EQ(render({"recipe.json", "-o", out("picture.png"), "--scale", "0"}), 2);
    EXPECT_TRUE(errors.startsWith("käyttö: quillory-render")) << errors.toStdString();
}

TEST_F(Reproducible, CanvasMenuSavesSvgAndPdfBesideTheExports)
{
    const QString base = draw("Dot Art", "100");
    const QString vectors = save_vectors();
    // Named as an export is: after the time now (a "-2" when still in the
    // same second as the export).
    ASSERT_EQ(QDir(home.exports()).entryList({"*.svg"}).size(), 1);
    const QString name = QFileInfo(vectors).fileName();
    EXPECT_TRUE(name.startsWith("dot_art-")) << name.toStdString();
    EXPECT_NE(name, QFileInfo(base).fileName());
    EXPECT_EQ(status(), "Tallennettu: " + name + ".svg ja " + name + ".pdf");
    // The PNG from the automatic save and the two vector files carry the same recipe, since saving
    // vectors makes no new drawing.
    EXPECT_EQ(recipe_of_file(base + ".png"), *studio->document().recipe());
    EXPECT_EQ(recipe_of_file(vectors + ".svg"), *studio->document().recipe());
    EXPECT_EQ(recipe_of_file(vectors + ".pdf"), *studio->document().recipe());
    EXPECT_TRUE(read_all(vectors + ".pdf").startsWith("%PDF-"));
}

}  // namespace
}  // namespace quillory
