#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <QWheelEvent>

#include <functional>

#include <fcntl.h>
#include <unistd.h>

#include "canvas_export.h"
#include "file_dialogs.h"
#include "studio_fixture.h"
#include "studio_window.h"
#include "turtle_canvas.h"

namespace quillory {
namespace {

using testing::some_photo;

class Desktop : public testing::StudioFixture {
protected:
    // Focus and shortcuts work only in the active window, so the keyboard tests call this first. A
    // failed assertion here leaves just this function; the calling test is marked as failed but
    // runs on.
    void show_active()
    {
        studio->window().show();
        studio->window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&studio->window()));
    }

    // The colour a widget paints a few pixels inside its top-left corner.
    static QColor painted_colour(QWidget* widget)
    {
        // The widget is rendered into a picture of its own, so other windows lying over it cannot
        // change the colour.
        return widget->grab().toImage().pixelColor(3, 3);
    }

    // The controls Tab visits from "Valitse kuva" until it comes back.
    QList<QWidget*> tab_stops()
    {
        QList<QWidget*> stops;
        QWidget* control = studio->window().choose_button();
        // Focus is followed as the user would move it, by sending Tab to whatever holds it. The
        // walk ends when focus is lost or returns to a control already listed; the limit of 20
        // keeps a wandering order from running on.
        control->setFocus(Qt::TabFocusReason);
        do {
            stops << control;
            QTest::keyClick(control, Qt::Key_Tab);
            control = QApplication::focusWidget();
        } while (control != nullptr && !stops.contains(control) && stops.size() < 20);
        return stops;
    }

    // Looked up afresh on each call, because a change of style rebuilds the row and a pointer kept
    // from before would refer to the old control.
    QWidget* parameter_choice()
    {
        return studio->window().parameter_row()->findChild<QComboBox*>();
    }
};

TEST_F(Desktop, TabFollowsTheSidebarFromTopToBottomThenPreviewAndCanvasForEveryStyle)
{
    show_active();
    StudioWindow& window = studio->window();
    for (const char* style : {"Dot Art", "Random Walk Art", "Circle Art"}) {
        studio->settings().art_var.set(style);
        QApplication::processEvents();  // shows the rebuilt parameter choice
        EXPECT_EQ(
            tab_stops(),
            QList<QWidget*>({window.choose_button(), window.style_choice(), parameter_choice(),
                             window.autosave_check(), window.create_button(), window.save_button(),
                             window.close_button(), window.preview_label(), window.canvas_host()}))
            << style;
    }
}

// A way of starting work from the keyboard or mouse, and where the focus is
// before and, so, after it.
struct FocusCase {
    std::string name;
    // Finds the widget when the test runs: the cases are made before any studio exists, so they
    // can hold only a way to reach the widget. A pointer to a member function such as
    // create_button fits as well as a lambda.
    std::function<QWidget*(StudioWindow&)> focused;
    std::function<void(StudioWindow&)> act;
};

class FocusAfterWork : public Desktop, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(FocusAfterWork, ReturnsWhereItWasNeverToSulje)
{
    show_active();
    choose(some_photo());
    StudioWindow& window = studio->window();
    QWidget* focused = GetParam().focused(window);
    focused->setFocus(Qt::TabFocusReason);
    // The focus check would also pass if the key or click did nothing at all, so a changed status
    // text must first prove that the work ran.
    const QString status_before = status();
    GetParam().act(window);
    ASSERT_NE(status(), status_before) << "the work did not run";
    EXPECT_EQ(QApplication::focusWidget(), focused);
    EXPECT_NE(QApplication::focusWidget(), window.close_button());
}

// The same lookup as the fixture's parameter_choice, but free of the fixture, so that a test case
// can name it as its way to the focused widget.
QWidget* parameter_choice_of(StudioWindow& window)
{
    return window.parameter_row()->findChild<QComboBox*>();
}

INSTANTIATE_TEST_SUITE_P(
    Ways, FocusAfterWork,
    ::testing::Values(FocusCase{"Enter on Luo Art", &StudioWindow::create_button,
                                [](StudioWindow& window) {
                                    QTest::keyClick(window.create_button(), Qt::Key_Return);
                                }},
                      FocusCase{"click on Luo Art", &StudioWindow::create_button,
                                [](StudioWindow& window) {
                                    QTest::mouseClick(window.create_button(), Qt::LeftButton);
                                }},
                      FocusCase{"F5 from the style", &StudioWindow::style_choice,
                                [](StudioWindow& window) { QTest::keyClick(&window, Qt::Key_F5); }},
                      FocusCase{"F5 before any Tab",
                                [](StudioWindow& window) -> QWidget* { return &window; },
                                [](StudioWindow& window) { QTest::keyClick(&window, Qt::Key_F5); }},
                      FocusCase{"Ctrl+S from the parameter", parameter_choice_of,
                                [](StudioWindow& window) {
                                    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
                                }}),
    testing::CaseName());

TEST_F(Desktop, WheelOverAnUnfocusedDropDownChangesNothing)
{
    show_active();
    StudioWindow& window = studio->window();
    // Puts the focus on a button, so that both drop-downs are without it when the wheel turns over
    // them.
    window.create_button()->setFocus();
    for (QWidget* choice : {static_cast<QWidget*>(window.style_choice()), parameter_choice()}) {
        const QPoint middle = choice->rect().center();
        // One notch of an ordinary wheel towards the user, which is 120 units. A plain QComboBox
        // steps to another item on it even without focus, so scrolling the sidebar could change a
        // setting unnoticed.
        QWheelEvent wheel(middle, choice->mapToGlobal(middle), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(choice, &wheel);
    }
    EXPECT_EQ(studio->settings().art_var.get(), "Dot Art");
    EXPECT_EQ(studio->settings().dot_var.get(), "100");
    EXPECT_EQ(window.style_choice()->currentText(), "Dot Art");
}

TEST_F(Desktop, EveryDropDownListShowsAllItsItems)
{
    show_active();
    StudioWindow& window = studio->window();
    for (const char* style : {"Dot Art", "Random Walk Art", "Circle Art"}) {
        studio->settings().art_var.set(style);
        // The parameter choice is fetched after the style is set, so each round opens the list
        // belonging to that style. The cast gives both entries one type, which the braced list
        // needs.
        for (auto* choice : {window.style_choice(), static_cast<QComboBox*>(parameter_choice())}) {
            choice->showPopup();
            QAbstractItemView* list = choice->view();
            // If the last item lies wholly within the viewport of a list just opened, nothing has
            // to be scrolled to reach it. The rectangle is in viewport coordinates, so it is
            // compared with 0 and the viewport's height.
            const QRect last = list->visualRect(list->model()->index(choice->count() - 1, 0));
            EXPECT_TRUE(last.top() >= 0 && last.bottom() < list->viewport()->height())
                << style << ": " << choice->itemText(choice->count() - 1).toStdString();
            choice->hidePopup();
        }
    }
}

TEST_F(Desktop, DisabledControlsLookGreyed)
{
    StudioWindow& window = studio->window();
    window.show();
    window.create_button()->setEnabled(false);  // as while busy
    window.save_button()->setEnabled(false);
    EXPECT_EQ(painted_colour(window.create_button()), QColor("#79411f"));
    EXPECT_EQ(painted_colour(window.save_button()), QColor("#6c7481"));
}

TEST_F(Desktop, ContextMenusOpenFromTheKeyboardAndTellTheirShortcuts)
{
    show_active();
    StudioWindow& window = studio->window();
    for (QWidget* widget : {static_cast<QWidget*>(window.preview_label()), window.canvas_host()}) {
        widget->setFocus(Qt::TabFocusReason);
        QStringList entries;
        // The menu runs an event loop of its own: read it, then close it.
        QTimer::singleShot(0, [&entries] {
            // Without a menu the cast gives null and the entries stay empty, so a menu that failed
            // to open shows up in the comparison below.
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (const QAction* action : menu->actions()) {
                    // A separator has neither text nor shortcut and so leaves a lone tab, which is
                    // the "\t" among the expected entries.
                    entries << action->text() + '\t' + action->shortcut().toString();
                }
                menu->close();
            }
        });
        // Does not return until the menu has closed, which is why the timer is started before the
        // key is sent.
        QTest::keyClick(widget, Qt::Key_F10, Qt::ShiftModifier);
        const QStringList expected =
            widget == window.canvas_host()
                ? QStringList({"Edellinen kuva\tCtrl+Z", "Seuraava kuva\tCtrl+Shift+Z",
                               "Galleria\tCtrl+G", "Luo muunnelmia\tShift+F5", "\t",
                               "Kopioi kuva\tCtrl+C", "Kopioi resepti\tCtrl+Alt+C",
                               "Liitä resepti\tCtrl+Shift+V", "Tallenna SVG ja PDF\tCtrl+Shift+S",
                               "Tallenna tulostuskoossa…\t", "Tulosta…\tCtrl+P",
                               "Avaa kuva tiedostosta…\tCtrl+Shift+O",
                               "Avaa vientikansio\tCtrl+Shift+E"})
                : QStringList({"Kopioi paletti\tCtrl+Shift+C", "Tallenna paletti…\tCtrl+Shift+P"});
        EXPECT_EQ(entries, expected);
    }
    // Shortcuts in context menus can be hidden by the platform or style; this flag is what makes
    // the menu show them, and the texts read above would be the same without it.
    EXPECT_TRUE(window.copy_picture_action()->isShortcutVisibleInContextMenu());
}

TEST_F(Desktop, CtrlCCopiesThePictureAndCtrlShiftCThePalette)
{
    show_active();
    choose(some_photo());
    studio->settings().autosave_var.set(false);
    studio->create_art();
    QTest::keyClick(&studio->window(), Qt::Key_C, Qt::ControlModifier);
    // Pictures of different formats never compare equal in Qt, and the clipboard may hand back
    // another one than it was given, so its picture is converted first.
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
              studio->canvas_export().current_picture());
    QTest::keyClick(&studio->window(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    // Each colour's line ends in a line break, the last one included, so the breaks count the
    // colours.
    EXPECT_EQ(QGuiApplication::clipboard()->text().count('\n'),
              static_cast<qsizetype>(studio->document().rgb_colors().size()));
}

TEST_F(Desktop, RecipeAndPrintKeysReachTheirActions)
{
    show_active();
    choose(some_photo());
    studio->settings().autosave_var.set(false);
    studio->create_art();
    // A copy taken before pasting, so that the recipe drawn from the clipboard can be compared
    // with the one that was copied.
    const std::optional<Recipe> drawn = studio->document().recipe();
    QTest::keyClick(&studio->window(), Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), recipe_json(*drawn));
    QTest::keyClick(&studio->window(), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    // One entry from create_art and one from the paste: the pasted recipe was really drawn again,
    // and the equal recipe below is not just the old drawing left in place.
    EXPECT_EQ(studio->document().history().size(), 2u);
    EXPECT_EQ(studio->document().recipe(), drawn);
    dialogs->print_files << QDir(home.path()).filePath("tuloste.pdf");
    QTest::keyClick(&studio->window(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(QFileInfo::exists(QDir(home.path()).filePath("tuloste.pdf")));
}

TEST_F(Desktop, NoControlShowsFocusBeforeTheFirstTab)
{
    show_active();
    // The window itself holds the focus at first, so no control is marked until the user asks for
    // it with Tab.
    EXPECT_EQ(QApplication::focusWidget(), &studio->window());
    QTest::keyClick(&studio->window(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), studio->window().choose_button());
}

TEST_F(Desktop, ShortcutsPressTheirButtons)
{
    show_active();
    StudioWindow& window = studio->window();
    // With automatic saving off, the drawings made below write no files, and the count after
    // Ctrl+S belongs to that one save.
    studio->settings().autosave_var.set(false);

    dialogs->paths_to_choose << some_photo();
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(studio->window().image_label()->text(), QFileInfo(some_photo()).fileName());

    // Qt tells the main Enter key (Key_Return) from the one on the number pad (Key_Enter), so each
    // needs a shortcut of its own.
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_Return, Qt::ControlModifier},
          std::pair{Qt::Key_Enter, Qt::ControlModifier}, std::pair{Qt::Key_F5, Qt::NoModifier}}) {
        // Becomes null once the old surface is deleted. A raw pointer could equal the new
        // surface's address if the memory were used again, and the check would then fail although
        // the surface was replaced.
        const QPointer<TurtleCanvas> before = studio->window().turtle_canvas();
        QTest::keyClick(&window, key, modifiers);
        EXPECT_NE(studio->window().turtle_canvas(), before.data())
            << "a new drawing replaces the surface, key " << key;
        EXPECT_EQ(status(), "Dot Art valmis.");
    }

    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(home.exported_files().size(), 3);

    // Comes last because it closes the window that the other shortcuts need.
    QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(dialogs->errors_shown.isEmpty()) << dialogs->errors_shown.join('\n').toStdString();
}

TEST_F(Desktop, ShortcutsDoNothingWhileTheirButtonIsDisabled)
{
    show_active();
    dialogs->paths_to_choose << some_photo();
    studio->window().choose_button()->setEnabled(false);  // as while busy
    QTest::keyClick(&studio->window(), Qt::Key_O, Qt::ControlModifier);
    // The path still waits in the queue, so the dialog was never asked for one.
    EXPECT_EQ(dialogs->paths_to_choose.size(), 1);
}

TEST_F(Desktop, ButtonsTellTheirShortcuts)
{
    StudioWindow& window = studio->window();
    EXPECT_EQ(window.choose_button()->toolTip(), "Valitse kuva (Ctrl+O)");
    EXPECT_EQ(window.create_button()->toolTip(), "Luo Art (Ctrl+Return, Ctrl+Enter, F5)");
    EXPECT_EQ(window.save_button()->toolTip(), "Tallenna Uudelleen (Ctrl+S)");
    EXPECT_EQ(window.close_button()->toolTip(), "Sulje (Ctrl+Q)");
}

TEST_F(Desktop, EnterPressesTheFocusedButton)
{
    show_active();
    studio->window().create_button()->setFocus();
    QTest::keyClick(studio->window().create_button(), Qt::Key_Return);
    // No photo has been chosen, so pressing the button ends in this message; its arrival shows
    // that Enter reached the button.
    EXPECT_EQ(dialogs->errors_shown,
              QStringList("Valitse ensin kuva, jotta värit saadaan poimittua."));
}

TEST_F(Desktop, LongNameWithoutBlanksWrapsWithinTheSidebar)
{
    // Eight times ten characters and eight more make 88 without a blank, so wrapping at word
    // breaks alone would have nowhere to break the line.
    const QString name = QString("loma_kuva_").repeated(8) + "2026.png";
    const QString path = QDir(home.path()).filePath(name);
    ASSERT_TRUE(QFile::copy(some_photo(), path));
    choose(path);

    QLabel* label = studio->window().image_label();
    EXPECT_EQ(label->text(), name);
    EXPECT_EQ(label->width(), 300);
    // Longer than three lines' width: all of it shows only on three lines or more.
    EXPECT_GT(label->fontMetrics().horizontalAdvance(name), 2 * 300);
    EXPECT_GE(label->heightForWidth(300), 3 * label->fontMetrics().height());
    // The layout goes by the size hint, so the hint has to ask for the wrapped height; otherwise
    // the lower lines would be cut off.
    EXPECT_EQ(label->sizeHint().height(), label->heightForWidth(300));
}

// A screen's free area and the window size and minimum expected on it. The area may start below
// the top edge, as under a panel 32 high, but only its width and height affect the sizes expected
// here.
struct ScreenCase {
    std::string name;
    QRect available;
    QSize size;
    QSize minimum;
};

class ScreenFit : public testing::StudioFixture,
                  public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ScreenFit, WindowNeverOutgrowsTheScreen)
{
    StudioWindow& window = studio->window();
    // The expected height is the free height less 40, at most 920: 1048 gives 920, while 736 gives
    // 696. The width is the free width, at most 1500. The minimum of 1320 by 860 shrinks where the
    // window is smaller, so 1024 by 600 gives 1024 by 560 for both.
    window.fit_to(GetParam().available);
    EXPECT_EQ(window.size(), GetParam().size);
    EXPECT_EQ(window.minimumSize(), GetParam().minimum);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenFit,
    ::testing::Values(ScreenCase{"full HD", {0, 0, 1920, 1048}, {1500, 920}, {1320, 860}},
                      ScreenCase{"laptop 1366x768", {0, 0, 1366, 736}, {1366, 696}, {1320, 696}},
                      ScreenCase{
                          "full HD at 125 percent", {0, 32, 1536, 832}, {1500, 792}, {1320, 792}},
                      ScreenCase{"small", {0, 0, 1024, 600}, {1024, 560}, {1024, 560}}),
    testing::CaseName());

TEST_F(Desktop, OnASmallScreenTheSidebarScrollsToItsLastControls)
{
    StudioWindow& window = studio->window();
    window.fit_to({0, 0, 1366, 736});
    window.show();
    QApplication::processEvents();
    auto* scroll = window.findChild<QScrollArea*>("sidebar_scroll");
    ASSERT_NE(scroll, nullptr);
    // The window is 696 high on this screen, and the scroll area must stay within that instead of
    // growing with its contents.
    EXPECT_LE(scroll->height(), 696);
    scroll->ensureWidgetVisible(window.status_label());
    // The label's top left corner in the viewport's coordinates; it lies inside the viewport only
    // if scrolling could bring the label into view.
    const QPoint bottom = window.status_label()->mapTo(scroll->viewport(), QPoint(0, 0));
    EXPECT_TRUE(scroll->viewport()->rect().contains(bottom));
}

TEST_F(Desktop, PaletteShowsInThePreviewsTooltipAndCopiesOneCodeALine)
{
    choose(some_photo());
    const Palette& palette = studio->document().rgb_colors();
    ASSERT_GT(palette.size(), 5u);
    QStringList codes;
    for (const Rgb colour : palette) codes << QString::fromStdString(hex_code(colour));

    QLabel* preview = studio->window().preview_label();
    for (const QString& code : codes)
        EXPECT_TRUE(preview->toolTip().contains(code)) << code.toStdString();
    // The preview's context menu is made of its actions, so membership here is what puts the copy
    // command in that menu.
    ASSERT_TRUE(preview->actions().contains(studio->window().copy_palette_action()));
    studio->window().copy_palette_action()->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), codes.join('\n') + '\n');
}

TEST_F(Desktop, CanvasMenuCopiesThePictureAsItIsExported)
{
    studio->window().show();
    choose(some_photo());
    studio->settings().autosave_var.set(false);
    studio->create_art();
    ASSERT_TRUE(
        studio->window().canvas_host()->actions().contains(studio->window().copy_picture_action()));
    studio->window().copy_picture_action()->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
              studio->canvas_export().current_picture().convertToFormat(QImage::Format_RGB32));
}

TEST_F(Desktop, ExportFolderThatCannotBeMadeIsReported)
{
    // A plain file takes the folder's path, so the folder can neither be found nor made there.
    testing::write_file(home.exports(), "not a folder");
    studio->window().open_exports_action()->trigger();
    EXPECT_EQ(dialogs->errors_shown,
              QStringList(home.exports() + " on olemassa, mutta se ei ole kansio."));
}

struct DropCase {
    std::string name;
    QList<QUrl> urls;
    bool accepted;
};

// Drags `urls` over `window` and drops them; whether the window took them.
// What a drop starts runs afterwards, once the event loop runs.
bool drag_and_drop(QWidget* window, const QList<QUrl>& urls)
{
    // The events only point to this data, so it has to outlive both of them.
    QMimeData data;
    data.setUrls(urls);
    const QPoint middle = window->rect().center();
    QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    // A source whose drag is refused on entry sends no drop, so the drop event is left out here
    // too.
    if (!enter.isAccepted()) return false;
    QDropEvent drop(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
    return drop.isAccepted();
}

class Drop : public testing::StudioFixture, public ::testing::WithParamInterface<DropCase> {
protected:
    // Drops `urls` on the window and lets what the drop started run.
    bool drag_and_drop(const QList<QUrl>& urls)
    {
        // The member hides the free function of the same name, so the namespace has to be spelled
        // out.
        const bool taken = quillory::drag_and_drop(&studio->window(), urls);
        QCoreApplication::processEvents();
        return taken;
    }
};

TEST_P(Drop, OnlyOneLocalJpegOrPngIsTaken)
{
    // The ending in capitals checks that the file type is recognised whatever its case.
    const QString photo = QDir(home.path()).filePath("kuva.PNG");
    ASSERT_TRUE(QFile::copy(some_photo(), photo));
    QList<QUrl> urls = GetParam().urls;
    for (QUrl& url : urls) {
        // The photo lies in a home folder made for this one test, so a case cannot name it in
        // advance and its empty address is filled in here.
        if (url.isEmpty()) url = QUrl::fromLocalFile(photo);
    }
    EXPECT_EQ(drag_and_drop(urls), GetParam().accepted);
    // A refused drop must leave the document without a photo and the label with its first text; an
    // accepted one must load the photo and show its name.
    EXPECT_EQ(studio->document().has_image(), GetParam().accepted);
    EXPECT_EQ(studio->window().image_label()->text(),
              GetParam().accepted ? "kuva.PNG" : "Valitse kuva väripaletin lähteeksi");
}

// An empty address stands for a real PNG named "kuva.PNG".
INSTANTIATE_TEST_SUITE_P(
    Drags, Drop,
    ::testing::Values(DropCase{"one photo", {QUrl()}, true},
                      DropCase{"two photos", {QUrl(), QUrl()}, false},
                      DropCase{"text file", {QUrl::fromLocalFile("/etc/hostname")}, false},
                      DropCase{"remote photo", {QUrl("https://example.com/kuva.png")}, false},
                      DropCase{"nothing", {}, false}),
    testing::CaseName());

TEST_F(Drop, DroppedFileThatIsNoPhotoIsReportedAsAChoiceWouldBe)
{
    // The drop is taken because only the address is judged at that point; that the contents are no
    // picture comes out in the analysis, after the drop has been answered.
    EXPECT_TRUE(drag_and_drop({QUrl::fromLocalFile(testing::text_named_as_image())}));
    ASSERT_EQ(dialogs->errors_shown.size(), 1);
    EXPECT_TRUE(dialogs->errors_shown[0].startsWith("Kuvan analysointi ei onnistunut:\n"));
    EXPECT_FALSE(studio->document().has_image());
}

// What the photo dialog showed, read while it was open.
struct DialogSeen {
    QString folder;
    QSize size;
    QString photo_date;
};

// Opens the real photo dialog, reads it once it lists `photo`, and cancels it.
DialogSeen look_into_photo_dialog(QWidget* parent, const QString& photo)
{
    DialogSeen seen;
    QTimer poll;
    QElapsedTimer waited;
    waited.start();
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // The timer may fire before the dialog is up; the next round tries again.
        if (dialog == nullptr) return;
        const auto* list = dialog->findChild<QTreeView*>("treeView");
        // The dialog fills its list in the background, so the photo's row may be missing for the
        // first few rounds.
        const QModelIndexList rows =
            list->model()->match(list->model()->index(0, 0, list->rootIndex()), Qt::DisplayRole,
                                 QFileInfo(photo).fileName());
        // After five seconds the dialog is read and closed even without the row, so a photo that
        // never appears leaves the date empty and fails the test instead of hanging it.
        if (rows.isEmpty() && waited.elapsed() < 5000) return;
        seen.folder = dialog->directory().absolutePath();
        seen.size = dialog->size();
        // The fourth column of Qt's file list is the time of the last change.
        if (!rows.isEmpty()) seen.photo_date = rows.front().siblingAtColumn(3).data().toString();
        dialog->reject();
    });
    poll.start(20);
    // Blocks until the timer has cancelled the dialog, and a cancelled choice gives an empty path.
    EXPECT_EQ(QtUserDialogs(parent).choose_image_path(), QString());
    return seen;
}

TEST_F(Desktop, PhotoDialogOpensInPicturesSpeaksFinnishAndKeepsNoFile)
{
    const QString pictures = QDir(home.path()).filePath("Pictures");
    ASSERT_TRUE(QDir().mkpath(pictures));
    const QString photo = QDir(pictures).filePath("kuva.png");
    ASSERT_TRUE(QFile::copy(some_photo(), photo));

    const DialogSeen seen = look_into_photo_dialog(&studio->window(), photo);
    EXPECT_EQ(seen.folder, pictures);
    EXPECT_EQ(seen.size, QSize(900, 560));
    EXPECT_EQ(seen.photo_date,
              QLocale(QLocale::Finnish, QLocale::Finland)
                  .toString(QFileInfo(photo).lastModified(), QLocale::ShortFormat));

    QStringList written;
    // Hidden entries are listed too, so a settings or history file left behind by the dialog would
    // be found.
    QDirIterator entries(home.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) written << QDir(home.path()).relativeFilePath(entries.next());
    EXPECT_EQ(written, QStringList({"Pictures", "Pictures/kuva.png"}));
}

TEST_F(Desktop, PhotoDialogOpensAtHomeWithoutAPicturesFolder)
{
    // The test's home folder has no Pictures folder unless a test makes one, so the home folder
    // itself is offered.
    EXPECT_EQ(photo_folder(), QDir(home.path()).absolutePath());
}

// The real save dialog for a palette: the type chosen second changes the
// name offered, as Qt's own dialog does when it saves.
TEST_F(Desktop, SaveDialogsNameFollowsTheFileTypeChosen)
{
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
        ASSERT_NE(types, nullptr);
        types->setCurrentIndex(1);  // as the user picks it:
        // Setting the index in code does not emit activated, which Qt sends only for a user's
        // choice, so it is sent by hand.
        Q_EMIT types->activated(1);
        // QFileDialog keeps its own accept protected; through the base class the call is allowed
        // and, being virtual, still reaches it.
        static_cast<QDialog*>(dialog)->accept();  // as "Tallenna" does
    });
    const SaveAnswer answer =
        QtUserDialogs(&studio->window())
            .choose_save_path(QStringLiteral("kuva.gpl"),
                              QStringLiteral("A (*.gpl);;B (*.ase);;C (*.css)"));
    // The name was offered as kuva.gpl, and the second type, at index 1, is *.ase, so only the
    // ending has changed.
    EXPECT_EQ(QFileInfo(answer.path).fileName(), QStringLiteral("kuva.ase"));
    EXPECT_EQ(answer.filter, QStringLiteral("B (*.ase)"));
}

TEST_F(Drop, IsAnsweredBeforeThePhotoIsAnalysed)
{
    // Uses the free function, because the fixture's own version runs the event loop and would let
    // the analysis finish before the next check.
    EXPECT_TRUE(quillory::drag_and_drop(&studio->window(), {QUrl::fromLocalFile(some_photo())}));
    EXPECT_FALSE(studio->document().has_image());  // the source did not wait for the analysis
    QCoreApplication::processEvents();
    EXPECT_TRUE(studio->document().has_image());
}

TEST_F(Drop, NameThatIsNotUtf8IsOpenedByItsBytes)
{
    // The byte E4 followed by a k is not valid UTF-8, so the name cannot pass through a QString
    // and come back as the same bytes.
    const QByteArray path = QFile::encodeName(home.path()) + "/kes\xe4kuva.png";
    QFile source(some_photo());
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    // The file is made with the system call, which takes the bytes as they are, with no conversion
    // of the name by Qt.
    const int file = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(file, 0);
    ASSERT_EQ(::write(file, bytes.constData(), bytes.size()), bytes.size());
    ::close(file);

    // Percent encoding carries the odd byte as %E4 and leaves the slashes alone, so the address
    // still holds the exact name.
    EXPECT_TRUE(drag_and_drop({QUrl::fromEncoded("file://" + path.toPercentEncoding("/"))}));
    EXPECT_TRUE(dialogs->errors_shown.isEmpty()) << dialogs->errors_shown.join('\n').toStdString();
    EXPECT_TRUE(studio->document().has_image());
    EXPECT_EQ(studio->window().image_label()->text(),
              QFileInfo(QFile::decodeName(path)).fileName());
}

// A studio whose save drops a photo on the window midway, as a user might
// while the studio is busy.
class DropWhileBusy : public testing::StudioFixture {
protected:
    DropWhileBusy()
        : StudioFixture(AtomicFileWriter([this](int file, const char* bytes, std::size_t size) {
              if (!tried_) {
                  // Set before the drop, so that any further write, even one started by the drop
                  // itself, goes straight through. The bytes are written in either case and the
                  // save can finish normally.
                  tried_ = true;
                  taken_while_busy_ = quillory::drag_and_drop(&studio->window(),
                                                              {QUrl::fromLocalFile(other_photo_)});
              }
              return ::write(file, bytes, size);
          }))
    {
    }

    // Built from the home folder of the base class, which is ready before this member is
    // initialised. The writer above reads the path only once a save runs, long after construction.
    QString other_photo_ = QDir(home.path()).filePath("toinen.png");
    bool tried_ = false;
    // Starts as true, so that a drop never tried cannot pass for a refused one.
    bool taken_while_busy_ = true;
};

TEST_F(DropWhileBusy, IsRefusedToTheSource)
{
    ASSERT_TRUE(QFile::copy(some_photo(), other_photo_));
    choose(some_photo());
    studio->create_art();  // saved automatically: the drop comes during the save
    // Gives a photo that had been taken after all the chance to load, so the label checked below
    // would show its name.
    QCoreApplication::processEvents();
    ASSERT_TRUE(tried_);
    EXPECT_FALSE(taken_while_busy_);
    EXPECT_EQ(studio->window().image_label()->text(), QFileInfo(some_photo()).fileName());
}

TEST_F(Desktop, ToolkitDialogsSpeakFinnish)
{
    // Qt returns the source text when it has no translation, so an unchanged text means that the
    // translations are missing and there is nothing to test.
    if (QCoreApplication::translate("QFileDialog", "&Open") == "&Open") {
        GTEST_SKIP() << "Qt's Finnish translations are not installed (qt6-translations-l10n)";
    }
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "&Open"), "&Avaa");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Peru");
}

}  // namespace
}  // namespace quillory
