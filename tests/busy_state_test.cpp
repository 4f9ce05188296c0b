#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <ostream>

#include "canvas_export.h"
#include "studio_fixture.h"
#include "studio_window.h"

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
    const QPointer<TurtleCanvas> surface = studio->document().turtle_canvas();
    const std::size_t shapes = drawing().size();

    press_during_next_action();
    studio->canvas_export().save_current_art();
    expect_studio_idle_again();
    EXPECT_EQ(studio->document().turtle_canvas(), surface);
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
    studio->create_art();
    keep_running(250);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), window.create_button());
    EXPECT_EQ(home.exported_files().size(), 3);  // one drawing: no key pressed "Luo Art" again
}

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
