// The palette in the person's hands: the strip under the preview leaves
// colours out and takes them back, and its menu changes how many colours the
// photo gives; drawings use only the colours in use.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "base/app_constants.h"
#include "canvas_export.h"
#include "files/postscript_writer.h"
#include "palette/visibility.h"
#include "palette_strip.h"
#include "recipe/recipe.h"
#include "studio_fixture.h"
#include "studio_window.h"

namespace quillory {
namespace {

// The fixture for tests that work the whole studio. The strip, the status line and the drawing are
// read back through the studio, so what is compared is what the person would see.
class PaletteInHand : public testing::StudioFixture {
protected:
    // The replay test looks through the exports folder for a PNG and takes the last it meets, so
    // it needs its own export to be the one there.
    PaletteInHand() { studio->settings().autosave_var.set(false); }

    // A photo of four stripes, widest first: navy, red, green and a white
    // that hardly shows on the canvas.
    QString four_colour_photo() const
    {
        // The widths add up to the image's 100 pixels, and no two are equal, so an order by area
        // has no ties. The tests rely on it: index 0 is navy and index 3 the near white.
        QImage image(100, 20, QImage::Format_RGB32);
        QPainter painter(&image);
        const std::pair<int, QColor> stripes[] = {{40, QColor(0x12, 0x34, 0x56)},
                                                  {30, QColor(0xd0, 0x20, 0x20)},
                                                  {20, QColor(0x20, 0xa0, 0x40)},
                                                  {10, QColor(0xf6, 0xff, 0xff)}};
        int left = 0;
        for (const auto& [width, colour] : stripes) {
            painter.fillRect(left, 0, width, image.height(), colour);
            left += width;
        }
        // The painter must let go of the image before it is saved. PNG loses nothing, so the exact
        // colours reach the palette.
        painter.end();
        const QString path = QDir(home.path()).filePath("stripes.png");
        image.save(path);
        return path;
    }

    PaletteStrip& strip() { return *studio->window().palette_strip(); }
    [[nodiscard]] std::vector<bool> in_use() const { return studio->document().palette().in_use(); }

    // The drawing as PostScript text together with its recipe, so comparing two of these strings
    // compares both at once. Without a recipe an empty text takes its place.
    std::string shown_picture()
    {
        const std::optional<Recipe> recipe = studio->document().recipe();
        return postscript_document(studio->turtle_screen(),
                                   recipe ? recipe_json(*recipe) : std::string());
    }
};

// One row of the strip test: an act, then what must hold after it. The status is only the end of
// the text expected, since it is compared with endsWith.
struct StripStep {
    std::string name;
    std::function<void(PaletteInHand&, PaletteStrip&, StudioWindow&)> act;
    std::vector<bool> in_use;
    QString status;
};

// The steps run in order on one studio and each starts from the state the last one left, so moving
// or removing a row changes what the later rows must expect.
TEST_F(PaletteInHand, StripActionsLeaveColoursOutAndTakeThemBack)
{
    studio->window().show();
    choose(four_colour_photo());
    const Palette palette = studio->document().palette().colours();
    ASSERT_EQ(palette.size(), 4U);
    // The step about the background's colours counts on this: near white is hard to see and green
    // is not.
    ASSERT_TRUE(hard_to_see_on(palette[3], CANVAS_BG));
    ASSERT_FALSE(hard_to_see_on(palette[2], CANVAS_BG));

    const StripStep steps[] = {
        {"click",
         [](auto&, PaletteStrip& strip, auto&) {
             QTest::mouseClick(strip.swatch(1), Qt::LeftButton);
         },
         {true, false, true, true},
         "jätetty pois. Käytössä 3/4 väriä."},
        {"Space on the focused swatch",
         [](auto&, PaletteStrip& strip, auto&) {
             strip.swatch(1)->setFocus();
             QTest::keyClick(strip.swatch(1), Qt::Key_Space);
         },
         {true, true, true, true},
         "otettu takaisin käyttöön. Käytössä 4/4 väriä."},
        {"an arrow, then Space",
         [](auto&, PaletteStrip& strip, auto&) {
             // Focus is still on swatch 1 from the step before, so the arrow has somewhere to
             // start.
             QTest::keyClick(strip.swatch(1), Qt::Key_Right);
             QTest::keyClick(strip.swatch(2), Qt::Key_Space);
         },
         {true, true, false, true},
         "Käytössä 3/4 väriä."},
        {"the background's colours",
         [](auto&, auto&, StudioWindow& window) {
             // Green was left out by the step before, so near white is the only colour this takes
             // away: the count is 1, and 2 of 4 remain.
             window.leave_out_near_background_action()->trigger();
         },
         {true, true, false, false},
         "Taustan lähellä olevia värejä jätetty pois: 1. Käytössä 2/4 väriä."},
        {"down to one",
         [](auto&, PaletteStrip& strip, auto&) {
             QTest::mouseClick(strip.swatch(0), Qt::LeftButton);
         },
         {false, true, false, false},
         "Käytössä 1/4 väriä."},
        {"the last in use",
         [](auto&, PaletteStrip& strip, auto&) {
             // Red is now the only colour in use, so the click is refused: the flags stay as they
             // were and the status gives the reason.
             QTest::mouseClick(strip.swatch(1), Qt::LeftButton);
         },
         {false, true, false, false},
         "ei voi jättää pois: se on viimeinen käytössä oleva väri."},
        {"all back",
         [](auto&, auto&, StudioWindow& window) { window.take_all_colours_action()->trigger(); },
         {true, true, true, true},
         "Kaikki värit otettu takaisin käyttöön. Käytössä 4/4 väriä."},
    };
    for (const StripStep& step : steps) {
        step.act(*this, strip(), studio->window());
        EXPECT_EQ(in_use(), step.in_use) << step.name;
        EXPECT_TRUE(status().endsWith(step.status)) << step.name << ": " << status().toStdString();
        // The swatches must agree with the document after a refused click too, when the clicked
        // swatch has to stay checked.
        for (int index = 0; index < strip().swatch_count(); ++index) {
            EXPECT_EQ(strip().swatch(index)->isChecked(),
                      step.in_use[static_cast<std::size_t>(index)])
                << step.name << ", swatch " << index;
        }
    }
}

// Draws with two of four colours, exports, draws something else, then opens the exported PNG and
// expects the first drawing back, palette choice included.
TEST_F(PaletteInHand, DrawingsUseOnlyTheColoursInUseAndReplayFromTheirPng)
{
    choose(four_colour_photo());
    const Palette palette = studio->document().palette().colours();
    studio->document().toggle_colour(0);
    studio->document().toggle_colour(2);
    // Leaving out 0 and 2 keeps red and near white, in the palette's own order.
    const Palette used{palette[1], palette[3]};

    studio->settings().art_var.set(QStringLiteral("Dot Art"));
    studio->create_art();
    ASSERT_EQ(studio->document().recipe()->palette, used);
    for (const Shape& shape : drawing()) {
        // The generic lambda needs every shape type in the variant to have a colour member of the
        // same type.
        const Rgb colour = std::visit([](const auto& drawn) { return drawn.colour; }, shape);
        EXPECT_NE(std::find(used.begin(), used.end(), colour), used.end());
    }
    const std::string drawn = shown_picture();
    (void)studio->canvas_export().export_art();

    // The screen must show another picture before the PNG is opened; otherwise the last checks
    // would pass even if opening it did nothing.
    studio->document().take_all_colours_back();
    studio->create_art();
    ASSERT_NE(shown_picture(), drawn);
    QString png;
    for (const QString& name : home.exported_files()) {
        if (name.endsWith(".png")) png = QDir(home.exports()).filePath(name);
    }
    // The answer has to be queued before the call that asks for a file.
    dialogs->paths_to_choose << png;
    studio->open_picture_from_file();

    EXPECT_EQ(shown_picture(), drawn);
    EXPECT_EQ(studio->document().rgb_colors(), used);
    // The palette still has four entries, with 0 and 2 off, though the drawing's recipe holds just
    // two colours.
    EXPECT_EQ(in_use(), (std::vector<bool>{false, true, false, true}))
        << "the strip shows the colours it left out as left out";
}

TEST_F(PaletteInHand, EachCountTakesThePaletteAgainFromThePhotoAlreadyDecoded)
{
    // A copy, because the test deletes the file and the shared photo must remain.
    const QString photo = QDir(home.path()).filePath("photo.png");
    ASSERT_TRUE(QFile::copy(testing::some_photo(), photo));
    choose(photo);
    ASSERT_EQ(studio->document().palette().colours().size(), 50U);
    // Gone from the disk: only the photo kept decoded can give the new palette.
    ASSERT_TRUE(QFile::remove(photo));

    StudioWindow& window = studio->window();
    for (QAction* count : window.colour_count_actions()->actions()) {
        // Each action carries its count as its data.
        const int asked = count->data().toInt();
        count->trigger();
        const std::size_t size = studio->document().palette().colours().size();
        EXPECT_TRUE(dialogs->errors_shown.isEmpty()) << asked;
        EXPECT_LE(size, static_cast<std::size_t>(asked));
        // Fewer colours than asked are accepted, down to three quarters in whole numbers: for 50,
        // anything from 37 to 50.
        EXPECT_GE(size, static_cast<std::size_t>(asked) * 3 / 4) << asked;
        // The status names the number of colours found, not the number asked for.
        EXPECT_EQ(status(), QStringLiteral("Kuva ladattu. Paletissa %1 uniikkia väriä.").arg(size));
        EXPECT_TRUE(count->isChecked()) << asked;
    }

    // One step down from the last count in the menu is 50. Two steps up from there end at 64,
    // without going past it or round to the smallest.
    window.fewer_colours_action()->trigger();
    EXPECT_EQ(studio->palette_source().colour_count(), 50);
    window.more_colours_action()->trigger();
    window.more_colours_action()->trigger();
    EXPECT_EQ(studio->palette_source().colour_count(), 64) << "the largest count stays";
    EXPECT_EQ(studio->document().filepath(), photo);
}

}  // namespace
}  // namespace quillory
