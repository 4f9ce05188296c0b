#include "first_paint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace quillory {
namespace {

// Watches its window for the first paint, then queues the work behind that
// paint and goes.
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget& window, std::function<void()> work)
        : QObject(&window), window_(window), work_(std::move(work))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &window_ && event->type() == QEvent::Paint) {
            window_.removeEventFilter(this);
            // Queued: the paint under way and its flush to the screen end first.
            QTimer::singleShot(0, &window_, std::move(work_));
            deleteLater();
        }
        return false;
    }

private:
    QWidget& window_;
    std::function<void()> work_;
};

}  // namespace

void run_after_first_paint(QWidget& window, std::function<void()> work)
{
    new FirstPaintWatch(window, std::move(work));
}

}  // namespace quillory
