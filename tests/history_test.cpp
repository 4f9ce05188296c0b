/*
 * Draws pictures in a whole studio, steps back and forth through their history, and compares the
 * surface, written out as PostScript, with what it held when the picture was first drawn.
 * Comparing text makes the check exact: one differing stroke or recipe value fails it. The tests
 * draw through the settings, step through the studio's methods or the window's actions, and then
 * read the settings, status line and history. Order matters, because a successful drawing joins
 * the end of the history and steps start from the picture shown. The history's indexes count from
 * 0, its status texts from 1.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/app_constants.h"
#include "canvas_export.h"
#include "drawing/art_styles.h"
#include "drawing/random.h"
#include "files/postscript_writer.h"
#include "palette/palette.h"
#include "recipe/recipe.h"
#include "studio_fixture.h"
#include "studio_window.h"
#include "turtle_canvas.h"

namespace quillory {
namespace {

using testing::some_photo;

// A studio that draws pictures without saving them and steps through them.
class History : public testing::StudioFixture {
protected:
    // A drawing that saved itself would upset the tests that expect one exported file of a kind,
    // and the one that expects a picture never saved.
    History() { studio->settings().autosave_var.set(false); }

    // Draws `style` with `parameter` and returns the picture as PostScript.
    std::string draw(const QString& style, const QString& parameter)
    {
        // Only a studio without a photo gets this one, so a test that chose its own photo keeps it
        // from one drawing to the next.
        if (!studio->document().has_image()) choose(some_photo());
        studio->settings().art_var.set(style);
        // The style must be one find_style knows, since its result is dereferenced. Only that
        // style's own parameter is set; those of the other styles stay as the test left them.
        studio->settings().parameter_var(*find_style(style.toStdString())).set(parameter);
        studio->create_art();
        return shown_picture();
    }

    // The surface's picture as "Tallenna Uudelleen" writes its PostScript.
    std::string shown_picture()
    {
        // After a failed drawing there is no recipe; the empty text then used is also what
        // nothing_drawn is made with below.
        const std::optional<Recipe>& recipe = studio->document().recipe();
        return postscript_document(studio->turtle_screen(),
                                   recipe ? recipe_json(*recipe) : std::string());
    }

    // The file of the export folder whose name ends in `suffix`, read whole;
    // the test expects exactly one.
    QByteArray exported(const QString& suffix)
    {
        QByteArray content;
        int found = 0;
        for (const QString& name : home.exported_files()) {
            if (!name.endsWith(suffix)) continue;
            ++found;
            QFile file(QDir(home.exports()).filePath(name));
            if (file.open(QIODevice::ReadOnly)) content = file.readAll();
        }
        // ASSERT_EQ cannot be used in a function that returns a value. With no match the caller
        // goes on with an empty array, with several it gets the last one read.
        EXPECT_EQ(found, 1) << suffix.toStdString();
        return content;
    }

    const PictureHistory& history() { return studio->document().history(); }
};

// One step and what the window shows after it.
struct Step {
    // A plain function pointer: a step keeps no state of its own and works on the studio it is
    // given.
    void (*action)(Studio& studio);
    // No value stands for the blank surface a failed drawing leaves.
    std::optional<std::size_t> picture;  // which of the three drawings, 0 the first
    const char* style;
    const char* parameter;
    const char* status;
};

void step_back(Studio& studio)
{
    studio.show_previous_picture();
}

void step_forward(Studio& studio)
{
    studio.show_next_picture();
}

// "Luo Art" with a parameter Dot Art cannot draw: the surface is replaced,
// and nothing is drawn on it.
void fail_drawing(Studio& studio)
{
    // Both settings stay as set here, so the table of steps expects "Dot Art" and "abc" until a
    // step back brings in a picture's own settings.
    studio.settings().art_var.set("Dot Art");
    studio.settings().dot_var.set("abc");
    studio.create_art();
}

TEST_F(History, StepsRedrawEachPictureExactlyWithItsSettingsAndPalette)
{
    choose(some_photo());
    std::vector<std::string> drawn{draw("Dot Art", "225")};
    const Palette first_palette = studio->document().rgb_colors();
    // Moves the setting away from the 225 just drawn, so that a step must take 225 from the
    // picture; the 14 set after Circle Art's 5 does the same.
    studio->settings().dot_var.set("400");
    choose(inverted_photo());
    drawn.push_back(draw("Circle Art", "5"));
    studio->settings().circle_var.set("14");
    drawn.push_back(draw("Random Walk Art", "A4"));
    // Were the two photos' palettes equal, the check that the first one comes back would prove
    // nothing.
    ASSERT_NE(first_palette, studio->document().rgb_colors());

    const std::string nothing_drawn =
        postscript_document(TurtleScreen(CANVAS_WIDTH, CANVAS_HEIGHT, CANVAS_BG), {});

    // The rows run in order on one studio, each starting where the last one ended: from picture 2
    // back to 1 and 0, forward to 1, back to 0. Index 1 reads as 2/3, and the total stays 3 after
    // the failed drawing, which adds no picture.
    const Step steps[] = {
        {step_back, 1, "Circle Art", "5", "Historian kuva 2/3: Circle Art."},
        {step_back, 0, "Dot Art", "225", "Historian kuva 1/3: Dot Art."},
        {step_forward, 1, "Circle Art", "5", "Historian kuva 2/3: Circle Art."},
        {step_back, 0, "Dot Art", "225", "Historian kuva 1/3: Dot Art."},
        // A failed drawing shows none of the pictures: a step back from it
        // shows the newest, and there is no step forward.
        {fail_drawing, std::nullopt, "Dot Art", "abc", "Piirtäminen epäonnistui."},
        {step_forward, std::nullopt, "Dot Art", "abc", "Piirtäminen epäonnistui."},
        {step_back, 2, "Random Walk Art", "A4", "Historian kuva 3/3: Random Walk Art."},
        {step_back, 1, "Circle Art", "5", "Historian kuva 2/3: Circle Art."},
        {step_back, 0, "Dot Art", "225", "Historian kuva 1/3: Dot Art."},
    };
    for (const Step& step : steps) {
        step.action(*studio);
        EXPECT_EQ(shown_picture(), step.picture ? drawn[*step.picture] : nothing_drawn)
            << step.status;
        EXPECT_EQ(studio->settings().art_var.get(), step.style);
        EXPECT_EQ(studio->settings().parameter_var(*find_style(step.style)).get(), step.parameter);
        EXPECT_EQ(status(), step.status);
    }
    // The first picture's palette is the one in use again, and the preview's
    // tooltip shows it; the photo last chosen stays named.
    EXPECT_EQ(studio->document().rgb_colors(), first_palette);
    EXPECT_TRUE(studio->window().preview_label()->toolTip().contains(
        QString::fromStdString(hex_code(first_palette.back()))));
    EXPECT_EQ(studio->window().image_label()->text(), "inverted.png");
    // The one error is that of the failed drawing; no step may add another. ASSERT_EQ stops the
    // test before errors_shown[0] is read from an empty list.
    ASSERT_EQ(dialogs->errors_shown.size(), 1) << dialogs->errors_shown.join('\n').toStdString();
    EXPECT_TRUE(dialogs->errors_shown[0].startsWith("Piirtäminen epäonnistui:\n"));
}

// Stepping back first makes the shown picture differ from the newest, so a save that took the
// newest would write Circle Art and fail.
TEST_F(History, SavesWriteThePictureShown)
{
    const std::string first = draw("Dot Art", "100");
    // A copy, taken before the next drawing gives the document another recipe.
    const Recipe first_recipe = *studio->document().recipe();
    draw("Circle Art", "7");
    studio->show_previous_picture();

    ASSERT_TRUE(studio->canvas_export().save_current_art());  // "Tallenna Uudelleen"
    EXPECT_EQ(exported(".ps").toStdString(), first);
    EXPECT_TRUE(home.exported_files().front().startsWith("dot_art-"));
    studio->canvas_export().save_vector_art();  // "Tallenna SVG ja PDF"
    EXPECT_TRUE(exported(".svg").contains(QByteArray::fromStdString(recipe_json(first_recipe))));
}

// Stepping back cuts nothing off: with 0 shown of 0, 1 and 2, the new drawing becomes index 3 and
// the others keep their places.
TEST_F(History, ANewDrawingAfterSteppingBackGoesAtTheEnd)
{
    std::vector<std::string> drawn;
    for (const char* count : {"100", "225", "400"}) drawn.push_back(draw("Dot Art", count));
    studio->show_previous_picture();
    studio->show_previous_picture();
    // The same style and parameter as the first drawing, yet it counts as a picture of its own.
    const std::string fourth = draw("Dot Art", "100");
    EXPECT_EQ(history().size(), 4u);
    EXPECT_EQ(history().shown(), 3u);
    EXPECT_EQ(status(), "Dot Art valmis.");

    for (std::size_t picture : {2u, 1u, 0u}) {
        studio->show_previous_picture();
        EXPECT_EQ(shown_picture(), drawn[picture]) << picture;
    }
    // Three steps from index 0 lead to 3, the fourth drawing.
    for (int step = 0; step < 3; ++step) studio->show_next_picture();
    EXPECT_EQ(shown_picture(), fourth);
    EXPECT_EQ(status(), "Historian kuva 4/4: Dot Art.");
}

TEST_F(History, SteppingLeavesTheProgramsRandomNumbersAlone)
{
    // The fourth drawing after three, with the steps in between.
    const auto fourth_after = [this](const char* steps) {
        // Both runs use one studio, so the second starts with the first's pictures still in the
        // history. The same seed gives both runs the same random numbers, unless a step uses some
        // up.
        seed_random(20260301);
        for (int drawing = 0; drawing < 3; ++drawing) draw("Dot Art", "100");
        for (const char* step = steps; *step != '\0'; ++step) {
            if (*step == '<') studio->show_previous_picture();
            if (*step == '>') studio->show_next_picture();
        }
        const std::string picture = draw("Dot Art", "100");
        return std::pair{*studio->document().recipe(), picture};
    };
    const auto without_steps = fourth_after("");
    const auto with_steps = fourth_after("<<>");
    // The recipe is compared as well as the picture, for its seed and position would show a shift
    // in the random numbers directly.
    EXPECT_EQ(with_steps.first, without_steps.first);
    EXPECT_EQ(with_steps.second, without_steps.second);
}

TEST_F(History, AStepShowsThePictureWholeAtOnce)
{
    // Qt sends no paint events to a hidden window, so without this there would be nothing to
    // count.
    studio->show();
    const std::string walk = draw("Random Walk Art", "A4");
    // Read while the walk's own canvas is shown. After the step turtle_canvas() is asked again, so
    // the limit of 2 applies to the canvas of the replay.
    const int live_paints = studio->window().turtle_canvas()->paint_count();
    draw("Dot Art", "100");
    studio->show_previous_picture();
    EXPECT_EQ(shown_picture(), walk);
    // A live walk grows on screen step by step; its replay is painted whole.
    EXPECT_LE(studio->window().turtle_canvas()->paint_count(), 2);
    EXPECT_GT(live_paints, 2);
}

TEST_F(History, AStepWhileBusyIsRefused)
{
    studio->show();
    draw("Dot Art", "100");
    draw("Dot Art", "225");
    // Ctrl+Z pressed during the next drawing, delivered as the drawing ends.
    QMetaObject::invokeMethod(studio->window().previous_picture_action(), "trigger",
                              Qt::QueuedConnection);
    const std::string third = draw("Dot Art", "400");
    // Delivers whatever is still queued, so that a step merely put off until after the drawing
    // would show here as index 1.
    QCoreApplication::processEvents();
    EXPECT_EQ(history().shown(), 2u);
    EXPECT_EQ(shown_picture(), third);
    EXPECT_EQ(status(), "Dot Art valmis.");
}

TEST_F(History, KeysStepAndTheMenuOffersOnlyTheStepsThereAre)
{
    studio->window().show();
    studio->window().activateWindow();
    // Shortcuts reach the actions of an active window only, so the test stops here if the window
    // does not become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&studio->window()));
    StudioWindow& window = studio->window();
    const auto offered = [&] {
        return std::pair{window.previous_picture_action()->isEnabled(),
                         window.next_picture_action()->isEnabled()};
    };
    EXPECT_EQ(offered(), std::pair(false, false));  // nothing drawn yet
    draw("Dot Art", "100");
    EXPECT_EQ(offered(), std::pair(false, false));
    draw("Dot Art", "225");

    struct KeyStep {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::size_t shown;
        std::pair<bool, bool> offered;  // "Edellinen kuva", "Seuraava kuva"
    };
    // With two pictures the shown index starts at 1 and moves between 0 and 1 without wrapping
    // round. Ctrl+Shift+Z and Ctrl+Y both step forward.
    const KeyStep steps[] = {
        {Qt::Key_Z, Qt::ControlModifier, 0, {false, true}},
        {Qt::Key_Z, Qt::ControlModifier, 0, {false, true}},  // at the start: nothing
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, 1, {true, false}},
        {Qt::Key_Z, Qt::ControlModifier, 0, {false, true}},
        {Qt::Key_Y, Qt::ControlModifier, 1, {true, false}},
        {Qt::Key_Y, Qt::ControlModifier, 1, {true, false}},  // at the end: nothing
    };
    for (const KeyStep& step : steps) {
        QTest::keyClick(&window, step.key, step.modifiers);
        EXPECT_EQ(history().shown(), step.shown)
            << QKeySequence(step.key | step.modifiers).toString().toStdString();
        EXPECT_EQ(offered(), step.offered);
    }
}

// How a picture from elsewhere (a file) joins the history.
TEST_F(History, AnAddedPictureIsShownAtTheEndAndABadOneChangesNothing)
{
    draw("Dot Art", "100");
    Recipe recipe;
    recipe.style = "Circle Art";
    recipe.parameter = "10";
    recipe.seed = 12345;
    recipe.position = 678;
    recipe.palette = {{200, 30, 40}, {20, 130, 240}};
    studio->add_picture(recipe);
    // The same recipe drawn on a screen outside the studio gives the picture to expect, so the
    // studio may add nothing to it.
    TurtleScreen expected(CANVAS_WIDTH, CANVAS_HEIGHT, CANVAS_BG);
    draw_recipe(expected, recipe);
    EXPECT_EQ(shown_picture(), postscript_document(expected, recipe_json(recipe)));
    EXPECT_EQ(history().size(), 2u);
    EXPECT_EQ(history().shown(), 1u);
    EXPECT_EQ(studio->settings().art_var.get(), "Circle Art");
    EXPECT_EQ(studio->settings().circle_var.get(), "10");
    EXPECT_EQ(studio->document().rgb_colors(), recipe.palette);

    // Kept only to compare addresses: a refused recipe must leave the same canvas in the window.
    const TurtleCanvas* surface = studio->window().turtle_canvas();
    Recipe beyond_replay = recipe;
    // The first position past the limit. The rest of the recipe has just been accepted, so this
    // value alone causes the refusal.
    beyond_replay.position = MAX_REPLAY_POSITION + 1;
    EXPECT_THROW(studio->add_picture(beyond_replay), RecipeError);
    EXPECT_EQ(studio->window().turtle_canvas(), surface);
    EXPECT_EQ(history().size(), 2u);
    EXPECT_EQ(studio->document().recipe(), recipe);
}

// Being saved belongs to each picture, not to the document as a whole: picture 1 is saved and 0 is
// not, and the answer changes with the step.
TEST_F(History, APictureSavedBeforeNeedsNoQuestionWhenShownAgain)
{
    draw("Dot Art", "100");
    draw("Dot Art", "225");
    ASSERT_TRUE(studio->canvas_export().save_current_art());
    studio->show_previous_picture();
    EXPECT_TRUE(studio->document().picture_unsaved());  // never saved
    studio->show_next_picture();
    EXPECT_FALSE(studio->document().picture_unsaved());
}

}  // namespace
}  // namespace quillory
