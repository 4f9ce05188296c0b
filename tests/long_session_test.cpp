#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QTimer>

#include <stdexcept>

#include <unistd.h>

#include "studio_fixture.h"
#include "studio_window.h"
#include "turtle_canvas.h"

namespace quillory {
namespace {

using testing::some_photo;

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer holds freed memory back in quarantine, so resident memory
// says nothing there; its leak checker speaks for that build instead.
constexpr bool RESIDENT_MEMORY_MEANS_ANYTHING = false;
#else
constexpr bool RESIDENT_MEMORY_MEANS_ANYTHING = true;
#endif

// The resident memory of this process, in megabytes.
double resident_megabytes()
{
    QFile statm("/proc/self/statm");
    const QList<QByteArray> fields =
        statm.open(QIODevice::ReadOnly) ? statm.readAll().split(' ') : QList<QByteArray>();
    if (fields.size() < 2) throw std::runtime_error("/proc/self/statm cannot be read");
    return fields[1].toDouble() * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

using LongSession = testing::StudioFixture;

TEST_F(LongSession, TwoHundredDrawingsKeepMemoryFlatAndFreeOldSurfaces)
{
    choose(some_photo());
    StudioSettings& settings = studio->settings();
    settings.autosave_var.set(false);
    const auto draw = [&](int number) {
        if (number % 50 == 49) {
            settings.art_var.set("Random Walk Art");
            settings.size_var.set("A4");
        } else if (number % 2 == 0) {
            settings.art_var.set("Dot Art");
            settings.dot_var.set(QString::number(100 + 125 * (number % 3 == 0)));
        } else {
            settings.art_var.set("Circle Art");
            settings.circle_var.set(number % 3 == 0 ? "14" : "7");
        }
        studio->create_art();
        return_to_event_loop();
    };
    for (int number = 0; number < 20; ++number) draw(number);  // caches and pools settle
    const double settled = resident_megabytes();

    QPointer<TurtleCanvas> first = studio->window().turtle_canvas();
    for (int number = 0; number < 200; ++number) draw(number);
    const double after = resident_megabytes();

    EXPECT_TRUE(first.isNull());  // each new drawing destroys the old surface
    EXPECT_TRUE(dialogs->errors_shown.isEmpty());
    if (RESIDENT_MEMORY_MEANS_ANYTHING) {
        EXPECT_LT(after - settled, 15.0)
            << "settled at " << settled << " MB, after 200 drawings " << after << " MB";
    }
    RecordProperty("resident_mb_settled", std::to_string(settled));
    RecordProperty("resident_mb_after_200", std::to_string(after));
}

// Replaced widgets (the surface, the parameter's choice) leave the window at
// once but die only once the event loop has run: events about them that are
// still queued there, such as a screen reader's bridge's, find them alive.
TEST_F(LongSession, ReplacedWidgetsLiveUntilTheEventLoopHasRun)
{
    studio->show();
    choose(some_photo());
    studio->settings().autosave_var.set(false);
    QPointer<TurtleCanvas> old_surface;
    QPointer<QWidget> old_choice;
    QEventLoop loop;
    QTimer::singleShot(0, [&] {  // a press, delivered by the event loop
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        old_surface = studio->window().turtle_canvas();
        old_choice = studio->window().parameter_row()->findChild<QComboBox*>();
        studio->create_art();
        studio->settings().art_var.set("Circle Art");
        ASSERT_FALSE(old_surface.isNull());
        ASSERT_FALSE(old_choice.isNull());
        EXPECT_FALSE(old_surface->isVisible());
        EXPECT_EQ(old_surface->parentWidget(), nullptr);
        EXPECT_EQ(old_choice->parentWidget(), nullptr);
    });
    loop.exec();
    QCoreApplication::processEvents();
    EXPECT_TRUE(old_surface.isNull());
    EXPECT_TRUE(old_choice.isNull());
}

}  // namespace
}  // namespace quillory
