#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <functional>
#include <ostream>

#include "canvas_export.h"
#include "studio_fixture.h"
#include "studio_window.h"
#include "turtle_canvas.h"

namespace quillory {
namespace {

using testing::some_photo;

// Runs the event loop for `milliseconds`, long enough for an animated click.
void keep_running(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// A press of "Luo Art" that reaches the studio by way of its event queue.
struct QueuedPress {
    const char* name;
    std::function<void(Studio&)> post;
};

void PrintTo(const QueuedPress& press, std::ostream* out)
{
    *out << press.name;
}

void post_mouse_click(QPushButton* button)
{
    const QPointF centre = QRectF(button->rect()).center();
    const QPointF global = button->mapToGlobal(centre);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QCoreApplication::postEvent(button, new QMouseEvent(type, centre, global, Qt::LeftButton,
                                                            Qt::LeftButton, Qt::NoModifier));
    }
}

const QueuedPress QUEUED_PRESSES[] = {
    {"MouseClick", [](Studio& studio) { post_mouse_click(studio.window().create_button()); }},
    // What the accessibility bus asks of a button: an animated click 100 ms later.
    {"AccessibilityPress",
     [](Studio& studio) {
         QPushButton* button = studio.window().create_button();
         QMetaObject::invokeMethod(
             button, [button] { button->animateClick(); }, Qt::QueuedConnection);
     }},
    {"QueuedClick",
     [](Studio& studio) {
         QMetaObject::invokeMethod(studio.window().create_button(), "click", Qt::QueuedConnection);
     }},
    {"QueuedAction",
     [](Studio& studio) {
         QMetaObject::invokeMethod(&studio, &Studio::create_art, Qt::QueuedConnection);
     }},
};

class PressWhileBusy : public testing::StudioFixture,
                       public ::testing::WithParamInterface<QueuedPress> {
protected:
    PressWhileBusy()
    {
        studio->show();
        choose(some_photo());
    }

    // Posts the press, and a probe after it that sees what the studio is like
    // when the press is delivered.
    void press_during_next_action()
    {
        GetParam().post(*studio);
        QMetaObject::invokeMethod(
            studio.get(),
            [this] {
                busy_when_delivered = studio->busy().active();
                button_enabled_when_delivered = studio->window().create_button()->isEnabled();
            },
            Qt::QueuedConnection);
    }

    // Whatever the press did is done, and the studio takes input again.
    void expect_studio_idle_again()
    {
        keep_running(250);
        EXPECT_TRUE(busy_when_delivered);
        EXPECT_FALSE(button_enabled_when_delivered);
        EXPECT_FALSE(studio->busy().active());
        EXPECT_TRUE(studio->window().create_button()->isEnabled());
        EXPECT_TRUE(studio->window().style_choice()->isEnabled());
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(dialogs->errors_shown.isEmpty())
            << dialogs->errors_shown.join('\n').toStdString();
    }

    bool busy_when_delivered = false;
    bool button_enabled_when_delivered = true;
};

TEST_P(PressWhileBusy, DuringADrawingIsDroppedNotReplayed)
{
    press_during_next_action();
    studio->create_art();
    expect_studio_idle_again();
    EXPECT_EQ(home.exported_files().size(), 3);  // one drawing, saved once
    EXPECT_TRUE(status().startsWith("Dot Art valmis."));
}

TEST_P(PressWhileBusy, DuringASaveNeitherDrawsNorFreesTheSurface)
{
    studio->create_art();
    const QPointer<TurtleCanvas> surface = studio->window().turtle_canvas();
    const std::size_t shapes = drawing().size();

    press_during_next_action();
    studio->canvas_export().save_current_art();
    expect_studio_idle_again();
    EXPECT_EQ(studio->window().turtle_canvas(), surface);
    EXPECT_EQ(drawing().size(), shapes);
    EXPECT_EQ(home.exported_files().size(), 6);  // the auto-save and the save
    EXPECT_TRUE(status().startsWith("Tallennettu: "));
}

TEST_P(PressWhileBusy, DuringAnAnalysisIsDropped)
{
    press_during_next_action();
    choose(some_photo());
    expect_studio_idle_again();
    EXPECT_TRUE(home.exported_files().isEmpty());
    EXPECT_TRUE(status().startsWith("Kuva ladattu."));
}

INSTANTIATE_TEST_SUITE_P(EveryWayOfPressing, PressWhileBusy, ::testing::ValuesIn(QUEUED_PRESSES),
                         testing::CaseName());

using KeysWhileBusy = testing::StudioFixture;

// Space and Enter typed during a drawing started from "Luo Art" by keyboard:
// the focus must not have moved on to "Sulje" for them to press.
TEST_F(KeysWhileBusy, NeverReachSuljeAndTheFocusComesBack)
{
    StudioWindow& window = studio->window();
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    choose(some_photo());
    window.create_button()->setFocus(Qt::TabFocusReason);
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QCoreApplication::postEvent(window.windowHandle(),
                                        new QKeyEvent(type, key, Qt::NoModifier));
        }
    }
    const QWidget* focus_while_busy = nullptr;
    QMetaObject::invokeMethod(
        studio.get(), [&] { focus_while_busy = QApplication::focusWidget(); },
        Qt::QueuedConnection);
    studio->create_art();
    keep_running(250);
    EXPECT_EQ(focus_while_busy, &window);  // held by the window, not passed on to "Sulje"
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), window.create_button());
    EXPECT_EQ(home.exported_files().size(), 3);  // one drawing: no key pressed "Luo Art" again
}

// A key that starts a drawing.
struct StartingKey {
    const char* name;
    QKeyCombination key;
};

void PrintTo(const StartingKey& key, std::ostream* out)
{
    *out << key.name;
}

const StartingKey STARTING_KEYS[] = {
    {"F5", QKeyCombination(Qt::Key_F5)},
    {"CtrlReturn", Qt::CTRL | Qt::Key_Return},
    {"CtrlEnter", Qt::CTRL | Qt::Key_Enter},
};

// Posts a press and a release of `key` to `window`, as the window system
// hands over keys that were typed while the program was busy.
void post_key_click(QWindow* window, QKeyCombination key)
{
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QCoreApplication::postEvent(window,
                                    new QKeyEvent(type, key.key(), key.keyboardModifiers()));
    }
}

// Shortcuts that would step back twice, copy, save or draw again.
const QKeyCombination SHORTCUTS_BEHIND[] = {
    Qt::CTRL | Qt::Key_Z,              // "Edellinen kuva"
    Qt::CTRL | Qt::Key_Z,              // and the one before it
    Qt::CTRL | Qt::Key_C,              // "Kopioi kuva"
    Qt::CTRL | Qt::SHIFT | Qt::Key_C,  // "Kopioi paletti"
    Qt::CTRL | Qt::Key_S,              // "Tallenna Uudelleen"
    Qt::CTRL | Qt::SHIFT | Qt::Key_S,  // "Tallenna SVG ja PDF"
    QKeyCombination(Qt::Key_F5),       // "Luo Art"
};

// Two pictures drawn without saving, in an active window.
class ShortcutsBehindADrawing : public testing::StudioFixture,
                                public ::testing::WithParamInterface<StartingKey> {
protected:
    ShortcutsBehindADrawing()
    {
        studio->settings().autosave_var.set(false);
        StudioWindow& window = studio->window();
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        choose(some_photo());
        studio->create_art();
        studio->create_art();
        QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, studio.get(),
                         [this] { ++clipboard_changes; });
    }

    int clipboard_changes = 0;
};

// The window's shortcuts typed right behind the key that starts a drawing,
// all waiting in the queue when it starts: none of them acts, not even once
// the drawing is done.
TEST_P(ShortcutsBehindADrawing, AreDroppedNotReplayed)
{
    QWindow* window = studio->window().windowHandle();
    post_key_click(window, GetParam().key);
    for (const QKeyCombination shortcut : SHORTCUTS_BEHIND) post_key_click(window, shortcut);
    keep_running(250);
    EXPECT_EQ(studio->document().history().size(), 3u);
    EXPECT_EQ(studio->document().history().shown(), 2u);
    EXPECT_EQ(status(), "Dot Art valmis.");
    EXPECT_EQ(clipboard_changes, 0);
    EXPECT_TRUE(home.exported_files().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(EachStartingKey, ShortcutsBehindADrawing,
                         ::testing::ValuesIn(STARTING_KEYS), testing::CaseName());

TEST(BusyState, NestsAndReenablesOnlyAtTheOutermostEnd)
{
    QPushButton button;
    BusyState busy;
    busy.guard({&button});
    busy.run([&] {
        busy.run([] {});
        EXPECT_TRUE(busy.active());
        EXPECT_FALSE(button.isEnabled());
    });
    EXPECT_FALSE(busy.active());
    EXPECT_TRUE(button.isEnabled());
    const auto failure = busy.run_catching([] { throw std::runtime_error("levy täynnä"); });
    EXPECT_EQ(failure, QStringLiteral("levy täynnä"));
    EXPECT_TRUE(button.isEnabled());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace quillory
