#include "busy_state.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace quillory {
namespace {

constexpr int PENDING_INPUT_WAIT_MS = 100;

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
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void BusyState::end()
{
    if (depth_ > 1) {
        --depth_;
        return;
    }
    // Still busy: clicks, keys and accessibility presses queued during the
    // work reach disabled controls now and are dropped, not replayed. Input
    // from the window system takes more than one pass of the event loop to
    // arrive, so the loop runs until nothing is left (or for at most a moment).
    QCoreApplication::processEvents(QEventLoop::AllEvents, PENDING_INPUT_WAIT_MS);
    depth_ = 0;
    QGuiApplication::restoreOverrideCursor();
    enable_controls(true);
    return_focus();
}

// Disabling the focused control would pass the focus on to the next enabled
// one, "Sulje", where the next Enter or Space would close the window. The
// window holds it instead, and keys that reach it meanwhile do nothing.
void BusyState::park_focus()
{
    if (controls_.empty() || controls_.front() == nullptr) return;
    QWidget* window = controls_.front()->window();
    focus_before_ = window->focusWidget();
    window->setFocus(Qt::OtherFocusReason);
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
