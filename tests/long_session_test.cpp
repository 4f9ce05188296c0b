#include <gtest/gtest.h>

#include <QFile>
#include <QPointer>

#include <stdexcept>

#include <unistd.h>

#include "studio_fixture.h"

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
    };
    for (int number = 0; number < 20; ++number) draw(number);  // caches and pools settle
    const double settled = resident_megabytes();

    QPointer<TurtleCanvas> first = studio->state().turtle_canvas;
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

}  // namespace
}  // namespace quillory
