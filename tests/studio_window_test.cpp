/*
 * Checks the studio window through what a user would see: the texts down its sidebar, the colours
 * its widgets paint, how its width is shared out and how the settings panel follows the art style.
 * The helpers walk layouts to collect texts, or grab a widget into an image and read its pixels.
 * The window tests start from the fixture's new studio, act through its settings or by emitting a
 * widget's own signal, and then compare. Where a size depends on a resize or a new status, the
 * event loop runs before measuring, since Qt posts layout work there.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include "studio_fixture.h"
#include "studio_window.h"
#include "turtle_canvas.h"
#include "wrapping_label.h"

namespace quillory {
namespace {

// The texts a person reads down the sidebar, in layout order.
void collect_texts(const QLayout* layout, QStringList& texts)
{
    for (int index = 0; index < layout->count(); ++index) {
        // An item holds a nested layout, a widget or a spacer; for a spacer both pointers are null
        // and it adds nothing. Visibility is not looked at, so hidden widgets count too.
        QLayoutItem* item = layout->itemAt(index);
        if (item->layout() != nullptr) collect_texts(item->layout(), texts);
        const QWidget* widget = item->widget();
        if (widget == nullptr) continue;
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            texts << label->text();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            texts << button->text();
        } else if (const auto* choice = qobject_cast<const QComboBox*>(widget)) {
            // A combo box gives its current entry, so the expected lists also pin which value is
            // selected.
            texts << choice->currentText();
        } else if (widget->layout() != nullptr) {
            collect_texts(widget->layout(), texts);
        }
    }
}

QStringList sidebar_texts(StudioWindow& window)
{
    QStringList texts;
    // The sidebar is reached as the parent of the choose button, so that button must stay a direct
    // child of the widget whose layout holds all the sidebar's texts.
    collect_texts(window.choose_button()->parentWidget()->layout(), texts);
    return texts;
}

QStringList panel_texts(StudioWindow& window)
{
    QStringList texts;
    collect_texts(window.parameter_row()->layout(), texts);
    return texts;
}

QComboBox* panel_choice(StudioWindow& window)
{
    // Searches by parentage, not by layout: a replaced combo box waiting for its deletion would
    // still be found if it remained a child of the row.
    return window.parameter_row()->findChild<QComboBox*>();
}

// The colour a widget paints a few pixels inside its top-left corner.
QColor painted_colour(QWidget* widget)
{
    return widget->grab().toImage().pixelColor(3, 3);
}

// The colour a button paints while it is active (held down; hover looks the same).
QColor active_colour(QPushButton* button)
{
    // setDown() changes the look without emitting pressed() or clicked(), so even the close button
    // can be examined without acting. It is released again so that later grabs show the normal
    // colour.
    button->setDown(true);
    const QColor colour = painted_colour(button);
    button->setDown(false);
    return colour;
}

// How many pixels of a check box's indicator are the tick's white.
int white_pixels_in_indicator(QCheckBox* check)
{
    QStyleOptionButton option;
    option.initFrom(check);
    // The rectangle is in the check box's own coordinates, which match the image grabbed from that
    // same widget below.
    const QRect indicator =
        check->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, check);
    const QImage painted = check->grab().toImage();
    int white = 0;
    // QRect's bottom() and right() are the last pixels inside it (top 4, height 18 gives bottom
    // 21), hence <= in both loops.
    for (int y = indicator.top(); y <= indicator.bottom(); ++y) {
        for (int x = indicator.left(); x <= indicator.right(); ++x) {
            // An exact match: the blended pixels along the tick's smoothed edges are not counted.
            if (painted.pixelColor(x, y) == Qt::white) ++white;
        }
    }
    return white;
}

// Notes the window's icon as the window's first paint begins.
class FirstPaintWatch : public QObject {
public:
    explicit FirstPaintWatch(QWidget& window) : window_(window) { window.installEventFilter(this); }

    bool painted = false;
    QIcon icon_at_first_paint;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A filter sees the event before the window handles it, so the icon noted is the one set
        // before anything of the first frame is drawn. Later paints leave the note alone.
        if (watched == &window_ && event->type() == QEvent::Paint && !painted) {
            painted = true;
            icon_at_first_paint = window_.windowIcon();
        }
        // False passes the event on; true would keep the window from painting.
        return false;
    }

private:
    QWidget& window_;
};

using StudioWindowLook = testing::StudioFixture;

TEST_F(StudioWindowLook, SidebarShowsItsTextsInOrder)
{
    EXPECT_EQ(sidebar_texts(studio->window()),
              QStringList({"Quillory",
                           "Vanha turtle-projekti uudella studiologikalla: vakaampi piirto, "
                           "satunnaisempi random walk ja automaattinen export.",
                           "Valitse kuva", "Valitse kuva väripaletin lähteeksi", "Kuvan esikatselu",
                           "Taidetyyli", "Dot Art", "Asetukset", "Pisteiden määrä", "100",
                           "Tallenna valmis art automaattisesti", "Luo Art", "Tallenna Uudelleen",
                           "Sulje", "Lataa kuva ja valitse taidetyyli."}));
    EXPECT_EQ(studio->window().windowTitle(), "Quillory");
    const auto* choice = studio->window().style_choice();
    ASSERT_EQ(choice->count(), 3);
    EXPECT_EQ(choice->itemText(1), "Random Walk Art");
    EXPECT_EQ(choice->itemText(2), "Circle Art");
}

// Reading the icon's SVG would slow the window's start; the icon follows the
// first frame.
TEST_F(StudioWindowLook, WindowGetsItsIconAfterItsFirstFrame)
{
    StudioWindow& window = studio->window();
    EXPECT_TRUE(window.windowIcon().isNull());
    // The watch must be in place before show(), or the first paint could pass unseen.
    FirstPaintWatch watch(window);
    studio->show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.windowIcon().isNull(); }));
    // Without a paint, icon_at_first_paint would still be its default null icon and the next check
    // would pass without proving anything.
    ASSERT_TRUE(watch.painted);
    EXPECT_TRUE(watch.icon_at_first_paint.isNull()) << "the icon came before the first frame";
    // A QIcon made from a file name is not null even when the file cannot be read, so a pixmap is
    // rendered as well.
    EXPECT_FALSE(window.windowIcon().pixmap(64).isNull());
}

TEST_F(StudioWindowLook, ButtonsAndStatusCardWearTheirStyles)
{
    StudioWindow& window = studio->window();
    window.show();
    // The property names the style and the pixels show that it took effect; either could be right
    // while the other is wrong.
    EXPECT_EQ(window.create_button()->property("studioStyle").toString(), "Art.TButton");
    EXPECT_EQ(painted_colour(window.create_button()), QColor("#f97316"));
    EXPECT_EQ(active_colour(window.create_button()), QColor("#ea580c"));
    EXPECT_EQ(window.close_button()->property("studioStyle").toString(), "Secondary.TButton");
    EXPECT_EQ(painted_colour(window.close_button()), QColor("#dbe4f0"));
    EXPECT_EQ(active_colour(window.close_button()), QColor("#c4d2e3"));
    EXPECT_EQ(painted_colour(window.status_label()->parentWidget()), QColor("#0b1220"));
    EXPECT_EQ(painted_colour(window.canvas_host()), QColor("#e2e8f0"));
}

// The auto-save box draws its tick itself; the style sheet gives only the box.
TEST_F(StudioWindowLook, AutoSaveBoxShowsItsTickOnlyWhileTicked)
{
    QCheckBox* check = studio->window().autosave_check();
    studio->window().show();
    const struct {
        bool checked;
        bool enabled;
        bool shows_tick;
    } cases[] = {
        {true, true, true}, {false, true, false}, {true, false, true}, {false, false, false}};
    for (const auto& row : cases) {
        // Both states are set for each row, so no row depends on the one before. The third row
        // expects a disabled box to keep its tick.
        check->setChecked(row.checked);
        check->setEnabled(row.enabled);
        EXPECT_EQ(white_pixels_in_indicator(check) > 10, row.shows_tick)
            << "checked " << row.checked << ", enabled " << row.enabled;
    }
}

TEST_F(StudioWindowLook, SidebarKeepsItsWidthWhileTheCanvasGrows)
{
    StudioWindow& window = studio->window();
    EXPECT_EQ(window.minimumSize(), QSize(1320, 860));
    window.show();
    window.resize(1320, 860);
    QCoreApplication::processEvents();
    const int sidebar = window.choose_button()->width();
    const int canvas = studio->window().turtle_canvas()->width();
    window.resize(1800, 1000);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.choose_button()->width(), sidebar);
    // The window grew by 1800 - 1320 = 480 pixels, and the canvas must take all of them.
    EXPECT_EQ(studio->window().turtle_canvas()->width(), canvas + 480);
}

TEST_F(StudioWindowLook, LongStatusWrapsInsteadOfWideningTheSidebar)
{
    StudioWindow& window = studio->window();
    window.show();
    const int sidebar = window.choose_button()->width();
    // Twelve times 25 characters makes 300, far too long for one line of the sidebar.
    studio->settings().status_var.set(QString("Piirtäminen epäonnistui. ").repeated(12));
    QCoreApplication::processEvents();
    EXPECT_EQ(window.choose_button()->width(), sidebar);
    EXPECT_LE(window.status_label()->width(), 320);
}

// The label keeps the height it last measured; each change of its text, its
// font or the width asked must measure again.
TEST(WrappingLabelHeight, FollowsEachChangeOfTextFontAndWidth)
{
    const QString short_text = QStringLiteral("Kuva tallennettu.");
    const QString long_text = QString("Piirtäminen epäonnistui. ").repeated(6);
    WrappingLabel label(short_text);
    const int one_line = label.heightForWidth(300);
    // Asking again with nothing changed must give the same height.
    EXPECT_EQ(label.heightForWidth(300), one_line);
    label.setText(long_text);
    const int long_lines = label.heightForWidth(300);
    EXPECT_GT(long_lines, one_line);
    // The text is the same as in the last measurement, so this fails if the height kept for 300 is
    // returned for 150.
    EXPECT_GT(label.heightForWidth(150), long_lines);
    label.setText(short_text);
    EXPECT_EQ(label.heightForWidth(300), one_line);
    QFont larger = label.font();
    // Doubling works for a font sized in points; for one sized in pixels pointSizeF() is -1.
    larger.setPointSizeF(larger.pointSizeF() * 2);
    label.setFont(larger);
    EXPECT_GT(label.heightForWidth(300), one_line);
}

using SettingsPanelTest = testing::StudioFixture;

TEST_F(SettingsPanelTest, FollowsTheStyleAndEachStyleKeepsItsChoice)
{
    StudioWindow& window = studio->window();
    StudioSettings& settings = studio->settings();
    EXPECT_EQ(panel_texts(window), QStringList({"Asetukset", "Pisteiden määrä", "100"}));

    settings.art_var.set("Random Walk Art");
    // Read straight after the set, without the event loop: the panel must be rebuilt by the time
    // set() returns.
    EXPECT_EQ(panel_texts(window), QStringList({"Asetukset", "Komposition koko", "A3"}));
    QComboBox* sizes = panel_choice(window);
    ASSERT_EQ(sizes->count(), 3);
    EXPECT_EQ(sizes->itemText(0), "A4");
    EXPECT_EQ(sizes->itemText(2), "A2");
    // Qt emits textActivated for a user's pick, not for a change made by code, so the test emits
    // it itself. The box still shows "A3" afterwards, which is why the setting is checked instead.
    Q_EMIT sizes->textActivated("A2");  // the user picks "A2"
    EXPECT_EQ(settings.size_var.get(), "A2");

    settings.art_var.set("Circle Art");
    EXPECT_EQ(panel_texts(window), QStringList({"Asetukset", "Ympyräryhmien määrä", "7"}));
    EXPECT_EQ(panel_choice(window)->count(), 4);
    settings.art_var.set("Dot Art");
    settings.art_var.set("Random Walk Art");
    // The panel has been rebuilt for two other styles since "A2" was picked, so the value must
    // come from the settings and not from the old combo box.
    EXPECT_EQ(panel_texts(window), QStringList({"Asetukset", "Komposition koko", "A2"}));
}

TEST_F(SettingsPanelTest, ChoosingTheSameStyleAgainRebuildsThePanel)
{
    StudioWindow& window = studio->window();
    // A QPointer turns null when its object is destroyed, where a plain pointer would dangle.
    const QPointer<QComboBox> before = panel_choice(window);
    // "Dot Art" is already the current style, so the setting's value does not change; the rebuild
    // has to follow from the pick itself.
    Q_EMIT window.style_choice()->textActivated("Dot Art");
    return_to_event_loop();
    EXPECT_TRUE(before.isNull());  // the old choice was destroyed, not kept
    EXPECT_EQ(panel_texts(window), QStringList({"Asetukset", "Pisteiden määrä", "100"}));
    // Counts widgets at every depth: two labels and the combo box. A leftover from the old panel
    // would raise the number even if it were no longer in the layout.
    EXPECT_EQ(window.parameter_row()->findChildren<QWidget*>().size(), 3);
}

}  // namespace
}  // namespace quillory
