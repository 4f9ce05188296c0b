/*
 * Drives the palette strip with mouse and key events and checks where focus goes, what the strip
 * asks for, how swatches are named and how they wrap into rows. The strip sits between two buttons
 * so that Tab has somewhere to come from and go to. It reports a wish to toggle by a signal, and
 * its swatches follow the flags given to show_palette. The tests that use the keyboard wait for
 * the window to become active before they set focus.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "palette_strip.h"

namespace quillory {
namespace {

// The strip between two buttons in a window of its own, as the sidebar has it.
class StripInWindow : public ::testing::Test {
protected:
    StripInWindow()
    {
        auto* column = new QVBoxLayout(&window);
        column->addWidget(before);
        column->addWidget(strip);
        column->addWidget(after);
        // The fixed width keeps the number of swatches a row constant, and the arrow steps and row
        // counts below depend on it.
        strip->setFixedWidth(STRIP_WIDTH);
        window.show();
        window.activateWindow();
    }

    // Shows made-up colours; leaving out the flags means all are in use. From index 52 the red
    // value wraps round its byte (260 becomes 4), but no two of the first 256 colours are equal.
    void show(std::size_t count, std::vector<bool> in_use = {})
    {
        Palette palette;
        for (std::size_t index = 0; index < count; ++index) {
            palette.push_back(Rgb{static_cast<std::uint8_t>(index * 5), 0x40, 0x80});
        }
        if (in_use.empty()) in_use.assign(count, true);
        strip->show_palette(palette, in_use);
    }

    // The index of the swatch with focus, or -1 when focus is elsewhere, as on one of the buttons.
    [[nodiscard]] int focused_swatch() const
    {
        for (int index = 0; index < strip->swatch_count(); ++index) {
            if (strip->swatch(index)->hasFocus()) return index;
        }
        return -1;
    }

    static constexpr int STRIP_WIDTH = 314;  // the sidebar's: 17 swatches a row
    QWidget window;
    // These widgets start without a parent; adding them to the window's layout makes the window
    // their owner, and it deletes them.
    QPushButton* before = new QPushButton(QStringLiteral("ennen"));
    PaletteStrip* strip = new PaletteStrip;
    QPushButton* after = new QPushButton(QStringLiteral("jälkeen"));
};

TEST_F(StripInWindow, IsOneTabStopWhoseArrowsMoveAmongTheSwatches)
{
    show(40);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_EQ(focused_swatch(), 0);

    // With 40 swatches the rows are 0-16, 17-33 and 34-39. Down adds 17, so 1 goes to 18 and 35,
    // and stays there since 52 does not exist. Up from 39 gives 22.
    const struct {
        Qt::Key key;
        int lands_on;
    } steps[] = {
        {Qt::Key_Right, 1},  {Qt::Key_Down, 18}, {Qt::Key_Down, 35}, {Qt::Key_Down, 35},
        {Qt::Key_Right, 36}, {Qt::Key_Up, 19},   {Qt::Key_Left, 18}, {Qt::Key_Home, 0},
        {Qt::Key_Left, 0},   {Qt::Key_End, 39},  {Qt::Key_Up, 22},
    };
    for (const auto& step : steps) {
        // Sent to whichever widget has focus, so each step starts where the last one landed.
        QTest::keyClick(QApplication::focusWidget(), step.key);
        EXPECT_EQ(focused_swatch(), step.lands_on) << "after key " << step.key;
    }

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus()) << "Tab leaves the strip at once";
    QTest::keyClick(after, Qt::Key_Backtab);
    EXPECT_EQ(focused_swatch(), 22) << "and comes back to the swatch it left";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_TRUE(before->hasFocus());
}

TEST_F(StripInWindow, AsksToToggleTheColourClickedOrSpaced)
{
    show(5, {true, true, false, true, true});
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Nothing answers the signal here, so both swatches must keep the state they were shown with:
    // 2 out of use, 4 in use.
    QSignalSpy asked(strip, &PaletteStrip::toggle_requested);

    QTest::mouseClick(strip->swatch(2), Qt::LeftButton);
    strip->swatch(4)->setFocus();
    QTest::keyClick(strip->swatch(4), Qt::Key_Space);

    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0][0].toInt(), 2);
    EXPECT_EQ(asked[1][0].toInt(), 4);
    EXPECT_FALSE(strip->swatch(2)->isChecked()) << "the palette in use decides, not the click";
    EXPECT_TRUE(strip->swatch(4)->isChecked());
}

// The accessible name tells whether the colour is in use; the tooltip tells instead whether it is
// close to the background.
TEST_F(StripInWindow, NamesEachSwatchByItsCodeAndWhetherItIsInUse)
{
    strip->show_palette({Rgb{0xf6, 0xff, 0xff}, Rgb{0x12, 0x34, 0x56}}, {true, false});

    EXPECT_EQ(strip->swatch(0)->accessibleName(), QStringLiteral("#f6ffff, käytössä"));
    EXPECT_EQ(strip->swatch(1)->accessibleName(), QStringLiteral("#123456, pois käytöstä"));
    EXPECT_EQ(strip->swatch(0)->toolTip(), QStringLiteral("#f6ffff (lähellä taustaa)"));
    EXPECT_EQ(strip->swatch(1)->toolTip(), QStringLiteral("#123456"));
}

TEST_F(StripInWindow, WrapsIntoRowsOfTheSidebarsWidth)
{
    const struct {
        std::size_t colours;
        int rows;
    } cases[] = {{0, 0}, {1, 1}, {17, 1}, {18, 2}, {50, 3}, {64, 4}};
    for (const auto& [colours, rows] : cases) {
        show(colours);
        const int height = strip->heightForWidth(STRIP_WIDTH);
        // A row takes 18 pixels, less 2 after the last: 50 colours fill three rows, 52 pixels
        // high. An empty palette takes no height.
        EXPECT_EQ(height, rows == 0 ? 0 : rows * 18 - 2) << colours << " colours";
        if (colours > 0) {
            EXPECT_LE(strip->swatch(static_cast<int>(colours) - 1)->geometry().bottom(), height);
        }
    }
}

}  // namespace
}  // namespace quillory
