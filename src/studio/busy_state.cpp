#include "busy_state.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

namespace quillory {
namespace {

constexpr int PENDING_INPUT_WAIT_MS = 100;

// What a person does to a window with the keyboard, the mouse or the wheel.
// Keys first pass as shortcut overrides, on their way to the shortcuts.
bool is_user_input(QEvent::Type type)
{
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            return true;
        default:
            return false;
    }
}

// Drops the user input aimed at one window: at the window system's window,
// which hands it on, or at any of the widgets in it.
class WindowInputDrop : public QObject {
public:
    explicit WindowInputDrop(QWidget* window) : window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!is_user_input(event->type()) || !aims_at_window(watched)) return false;
        // A shortcut override taken by the window keeps the key from being
        // tried as a shortcut; the key itself is dropped after it.
        event->accept();
        return true;
    }

private:
    [[nodiscard]] bool aims_at_window(QObject* watched) const
    {
        if (window_ == nullptr) return false;
        if (watched->isWidgetType()) return static_cast<QWidget*>(watched)->window() == window_;
        return watched == window_->windowHandle();
    }

    QPointer<QWidget> window_;
};

}  // namespace

void BusyState::guard(std::initializer_list<QWidget*> controls)
{
    for (QWidget* control : controls) controls_.emplace_back(control);
}

BusyState::Scope::Scope(BusyState& busy) : busy_(busy)
{
    busy_.begin();
}

BusyState::Scope::~Scope()
{
    busy_.end();
}

void BusyState::begin()
{
    if (depth_++ > 0) return;
    park_focus();
    enable_controls(false);
    drop_window_input(true);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void BusyState::end()
{
    if (depth_ > 1) {
        --depth_;
        return;
    }
    // Still busy: clicks, keys and accessibility presses queued during the
    // work reach the deaf window and the disabled controls now and are
    // dropped, not replayed. The window system is first asked for everything
    // it has sent until now (keys typed a moment ago may still be on their
    // way); its input takes more than one pass of the event loop to arrive,
    // so the loop then runs until nothing is left (or for at most a moment).
    QGuiApplication::sync();
    QCoreApplication::processEvents(QEventLoop::AllEvents, PENDING_INPUT_WAIT_MS);
    depth_ = 0;
    QGuiApplication::restoreOverrideCursor();
    drop_window_input(false);
    enable_controls(true);
    return_focus();
}

QWidget* BusyState::window() const
{
    if (controls_.empty() || controls_.front() == nullptr) return nullptr;
    return controls_.front()->window();
}

void BusyState::drop_window_input(bool dropped)
{
    if (dropped && window() != nullptr) {
        input_drop_ = std::make_unique<WindowInputDrop>(window());
        QCoreApplication::instance()->installEventFilter(input_drop_.get());
    } else if (!dropped && input_drop_ != nullptr) {
        QCoreApplication::instance()->removeEventFilter(input_drop_.get());
        input_drop_.reset();
    }
}

// Disabling the focused control would pass the focus on to the next enabled
// one, "Sulje", where the next Enter or Space would close the window. The
// window holds it instead, and keys that reach it meanwhile do nothing.
void BusyState::park_focus()
{
    QWidget* studio_window = window();
    if (studio_window == nullptr) return;
    focus_before_ = studio_window->focusWidget();
    studio_window->setFocus(Qt::OtherFocusReason);
}

void BusyState::return_focus()
{
    QWidget* control = focus_before_;
    focus_before_ = nullptr;
    if (control != nullptr && control->isEnabled() && control->isVisible()) {
        control->setFocus(Qt::OtherFocusReason);
    }
}

void BusyState::enable_controls(bool enabled)
{
    for (const QPointer<QWidget>& control : controls_) {
        if (control) control->setEnabled(enabled);
    }
}

}  // namespace quillory
