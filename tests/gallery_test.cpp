// The gallery and the variations, through the studio as a person reaches
// them: the batch drawn beside the window, a picture chosen with the keys.

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QListView>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>

#include <set>
#include <string>
#include <vector>

#include "files/exported_pictures.h"
#include "files/picture_thumbnail.h"
#include "files/postscript_writer.h"
#include "files/recipe_rendering.h"
#include "recipe/recipe.h"
#include "studio_fixture.h"
#include "studio_gallery.h"
#include "studio_window.h"

namespace quillory {
namespace {

using testing::some_photo;

// An upper limit only: qWaitFor returns as soon as its condition holds.
constexpr int WAIT_MS = 60'000;

// Starts each test with a photo chosen and auto-save off, so that nothing is exported unless the
// test turns saving on.
class Gallery : public testing::StudioFixture {
protected:
    Gallery()
    {
        studio->settings().autosave_var.set(false);
        choose(some_photo());
    }

    StudioGallery& gallery() { return studio->gallery(); }

    // The picture on the canvas as "Tallenna Uudelleen" writes its PostScript.
    std::string canvas_postscript()
    {
        // A canvas without a recipe is written with an empty recipe text. Where there is one it is
        // part of the document, so comparing two results compares the recipes as well as the
        // drawing.
        const std::optional<Recipe> recipe = studio->document().recipe();
        return postscript_document(studio->turtle_screen(),
                                   recipe ? recipe_json(*recipe) : std::string());
    }

    void draw(const char* style)
    {
        studio->settings().art_var.set(QString::fromUtf8(style));
        studio->create_art();
    }

    // Starts a batch of the selected style, as Shift+F5 does.
    void start_variations() { studio->window().variations_action()->trigger(); }

    // batch() is null until a batch has been started. A finished or cancelled one can still be
    // asked for its count.
    bool batch_running() { return gallery().batch() && gallery().batch()->running(); }

    void wait_for_batch()
    {
        // The wait keeps Qt's event loop running. On a timeout the ASSERT ends only this helper,
        // and the calling test goes on to its own checks.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !batch_running(); }, WAIT_MS));
    }

    // Moves the gallery's focus in `view` to row `row` with the arrows from
    // its first picture and presses Enter there.
    static void choose_with_keys(QListView& view, int row)
    {
        // Starting from row 0 makes the number of key presses equal to the row, wherever an
        // earlier choice left the focus.
        view.setCurrentIndex(view.model()->index(0, 0));
        for (int step = 0; step < row; ++step) QTest::keyClick(&view, Qt::Key_Right);
        // Checked before Enter, so that a wrong or missing row is not taken for the picture asked
        // for.
        ASSERT_EQ(view.currentIndex().row(), row);
        QTest::keyClick(&view, Qt::Key_Return);
    }

    // The recipes of the history's pictures from `first` on.
    std::vector<Recipe> history_from(std::size_t first)
    {
        // Copies the recipes, so a list taken now can be compared with the history after it has
        // changed. It is empty when `first` is at or past the end.
        std::vector<Recipe> recipes;
        const PictureHistory& history = studio->document().history();
        for (std::size_t index = first; index < history.size(); ++index) {
            recipes.push_back(history.recipe(index));
        }
        return recipes;
    }
};

TEST_F(Gallery, VariationsAreNineOfTheSettingsEachReplayedExactlyFromItsRecipe)
{
    studio->settings().art_var.set(QStringLiteral("Circle Art"));
    studio->settings().circle_var.set(QStringLiteral("5"));
    draw("Circle Art");
    // Taken before the batch starts, to show afterwards that drawing nine pictures left the canvas
    // as it was.
    const std::string shown_before = canvas_postscript();
    const Palette palette = studio->document().rgb_colors();

    start_variations();
    wait_for_batch();

    ASSERT_TRUE(dialogs->errors_shown.isEmpty()) << dialogs->errors_shown.join('\n').toStdString();
    // Index 0 is the picture drawn by draw() above; the batch follows it.
    const std::vector<Recipe> batch = history_from(1);
    ASSERT_EQ(batch.size(), std::size_t{VariationBatch::SIZE});
    // One row more than the batch, for the picture drawn first.
    EXPECT_EQ(gallery().session_pictures().rowCount(), VariationBatch::SIZE + 1);
    EXPECT_EQ(canvas_postscript(), shown_before);  // drawn beside the canvas, not on it
    EXPECT_TRUE(status().contains(QStringLiteral("valmiina"))) << status().toStdString();
    std::set<std::string> pictures;
    for (const Recipe& recipe : batch) {
        EXPECT_EQ(recipe.style, "Circle Art");
        EXPECT_EQ(recipe.parameter, "5");
        EXPECT_EQ(recipe.palette, palette);
        const QByteArray replayed = render_recipe(recipe, PictureFormat::POSTSCRIPT);
        // Rendering the same recipe a second time must give the same bytes, so no random state may
        // carry over from one rendering to the next.
        EXPECT_EQ(render_recipe(recipe, PictureFormat::POSTSCRIPT), replayed);
        pictures.insert(replayed.toStdString());
    }
    EXPECT_EQ(pictures.size(), batch.size()) << "two variations are one picture";

    // Each chosen in the session's part (newest first) is the canvas's picture.
    QListView& view = *gallery().window()->session_view();
    EXPECT_EQ(view.currentIndex().row(), 0) << "the keys start from the newest variation";
    for (int row = 0; row < VariationBatch::SIZE; ++row) {
        choose_with_keys(view, row);
        // The view runs from the newest, the batch from the oldest: with nine pictures row 0 is
        // batch[8] and row 8 is batch[0].
        const Recipe& chosen = batch[batch.size() - 1 - static_cast<std::size_t>(row)];
        EXPECT_EQ(studio->document().recipe(), chosen) << row;
        EXPECT_EQ(canvas_postscript(),
                  render_recipe(chosen, PictureFormat::POSTSCRIPT).toStdString())
            << row;
    }
    EXPECT_EQ(studio->document().history().size(), batch.size() + 1);  // choosing adds none
}

TEST_F(Gallery, WithAutoSaveOnlyTheChosenVariationIsSavedOnChoosingIt)
{
    studio->settings().autosave_var.set(true);
    // Nothing was drawn before this batch, so the session holds its pictures alone and row 4 below
    // is the middle one.
    start_variations();
    wait_for_batch();
    // Auto-save is on, yet a variation counts as saved work only once it is chosen; until then the
    // folder stays empty.
    EXPECT_TRUE(home.exported_files().isEmpty()) << home.exported_files().join(' ').toStdString();

    choose_with_keys(*gallery().window()->session_view(), 4);

    const QStringList saved = home.exported_files();
    // One picture is saved as a set of three files, so more than three would mean that other
    // variations were saved too.
    ASSERT_EQ(saved.size(), 3) << saved.join(' ').toStdString();
    const QString ps = QDir(home.exports()).filePath(saved.filter(QStringLiteral(".ps")).front());
    EXPECT_EQ(testing::read_file(ps).toStdString(), canvas_postscript());
    EXPECT_FALSE(studio->document().picture_unsaved());
    EXPECT_TRUE(status().contains(QStringLiteral("Tallennettu automaattisesti")))
        << status().toStdString();
}

TEST_F(Gallery, ACancelledBatchKeepsThePicturesReadyAndNothingMore)
{
    studio->settings().art_var.set(QStringLiteral("Random Walk Art"));
    // The Esc has to arrive while pictures are still being drawn: the check that fewer than SIZE
    // are done fails if the batch is quicker than that.
    studio->settings().size_var.set(QStringLiteral("A2"));
    start_variations();
    GalleryWindow& window = *gallery().window();
    ASSERT_TRUE(window.shows_progress());
    // At least one picture must be ready, or there would be nothing for the cancel to keep.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gallery().batch()->done() >= 1; }, WAIT_MS));

    QTest::keyClick(window.session_view(), Qt::Key_Escape);
    // No picture was drawn before the batch, so the whole history is the batch's. It is read right
    // after the Esc, to be compared again once the drawing still under way has had time to end.
    const std::vector<Recipe> kept = history_from(0);
    const int done = gallery().batch()->done();

    EXPECT_FALSE(batch_running());
    EXPECT_FALSE(window.shows_progress());
    EXPECT_TRUE(window.isVisible()) << "the first Esc only stops the batch";
    EXPECT_LT(done, VariationBatch::SIZE);
    EXPECT_EQ(kept.size(), static_cast<std::size_t>(done));
    EXPECT_TRUE(status().contains(QStringLiteral("keskeytetty"))) << status().toStdString();
    // The pictures being drawn at the Esc finish unseen.
    QTest::qWait(3000);
    // A picture that finished late and was still added would make the history or the session
    // longer than at the Esc.
    EXPECT_EQ(history_from(0), kept);
    EXPECT_EQ(gallery().session_pictures().rowCount(), done);

    QTest::keyClick(window.session_view(), Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

// Of an exported PNG, the thumbnail is made from its pixels or from its
// recipe, whichever is faster for the style: either way it is the picture.
TEST(GalleryThumbnail, OfAnExportedPngIsItsPictureSmall)
{
    const QTemporaryDir folder;
    for (const char* style : {"Dot Art", "Random Walk Art"}) {
        Recipe recipe;
        recipe.style = style;
        // The parameter's meaning follows the style: a number of dots for one, a paper size for
        // the other. Comparing with a std::string compares the text; two char pointers would
        // compare addresses.
        recipe.parameter = style == std::string("Dot Art") ? "100" : "A4";
        recipe.seed = 42;
        recipe.palette = {{200, 30, 30}, {20, 90, 200}, {40, 160, 60}};
        // Both styles use the same path, so the second round must load the new file and not a
        // picture remembered for that name.
        const QString path = QDir(folder.path()).filePath(QStringLiteral("kuva.png"));
        testing::write_file(path, render_recipe(recipe, PictureFormat::PNG));

        const ExportedPicture loaded = load_exported_picture(path, THUMBNAIL_WIDTH);

        EXPECT_EQ(loaded.recipe, recipe) << style;
        const QImage redrawn = thumbnail_of_recipe(recipe, THUMBNAIL_WIDTH);
        // The sizes must agree before the images can be compared channel by channel.
        ASSERT_EQ(loaded.thumbnail.size(), redrawn.size()) << style;
        // Shrinking finished pixels and drawing small from the recipe smooth edges differently, so
        // the two need only be close, not equal.
        EXPECT_LT(testing::mean_channel_difference(loaded.thumbnail, redrawn), 6.0) << style;
        EXPECT_GT(
            testing::mean_channel_difference(redrawn, QImage(redrawn.size(), redrawn.format())),
            1.0);
    }
}

// Derives from StudioFixture directly because the constructor of Gallery already chooses a photo.
class GalleryWithoutPhoto : public testing::StudioFixture {};

TEST_F(GalleryWithoutPhoto, VariationsAskForAPhotoFirst)
{
    studio->window().variations_action()->trigger();
    // Still null: the request is turned down before a batch is made, and the single Finnish
    // message tells the user to choose a picture first.
    EXPECT_EQ(studio->gallery().batch(), nullptr);
    EXPECT_EQ(dialogs->errors_shown,
              QStringList{QStringLiteral("Valitse ensin kuva, jotta värit saadaan poimittua.")});
}

TEST_F(Gallery, AnExportChosenPutsTheFilesOwnPictureOnTheCanvas)
{
    // With auto-save on each draw leaves its files in the export folder, which is where the
    // pictures of this test come from.
    studio->settings().autosave_var.set(true);
    for (const char* style : {"Dot Art", "Circle Art", "Random Walk Art"}) {
        draw(style);
    }
    // A photo of the user's own in the folder holds no recipe: no picture of the gallery.
    QFile::copy(some_photo(), QDir(home.exports()).filePath(QStringLiteral("loma.png")));
    draw("Dot Art");  // the canvas shows another picture than those chosen below

    studio->window().gallery_action()->trigger();
    GalleryModel& exports = gallery().exported_pictures();
    QListView& view = *gallery().window()->exports_view();
    // An empty list has no thumbnails pending either, so the row count is checked too: four
    // drawings, and the photo without a recipe left out.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Asks for every row's thumbnail, also of rows that the view may not be showing.
            for (int row = 0; row < exports.rowCount(); ++row)
                (void)exports.data(exports.index(row), Qt::DecorationRole);
            return exports.thumbnails_pending() == 0 && exports.rowCount() == 4;
        },
        WAIT_MS))
        << exports.rowCount();
    const std::size_t history_before = studio->document().history().size();

    // Rows run from the newest: 3 is the first Dot Art and 2 the Circle Art. Neither is the
    // picture now on the canvas, so a choice that did nothing would be noticed.
    for (int row : {3, 2}) {
        choose_with_keys(view, row);
        const QString png = exports.path(row);
        ASSERT_TRUE(png.endsWith(QStringLiteral(".png"))) << png.toStdString();
        // Drops the four characters of ".png", which the line above has made sure of, to reach the
        // PostScript saved with the same picture.
        const QString ps = png.chopped(4) + QStringLiteral(".ps");
        EXPECT_EQ(canvas_postscript(), testing::read_file(ps).toStdString()) << row;
        EXPECT_TRUE(status().contains(QFileInfo(png).fileName())) << status().toStdString();
    }
    EXPECT_EQ(exports.recipe(3)->style, "Dot Art");  // the oldest last
    // Unlike a choice in the session's part, choosing an export adds to the history, here once for
    // each of the two rows.
    EXPECT_EQ(studio->document().history().size(), history_before + 2);
    EXPECT_TRUE(dialogs->errors_shown.isEmpty()) << dialogs->errors_shown.join('\n').toStdString();
}

}  // namespace
}  // namespace quillory
