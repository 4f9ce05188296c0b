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
}

void BusyState::enable_controls(bool enabled)
{
    for (const QPointer<QWidget>& control : controls_) {
        if (control) control->setEnabled(enabled);
    }
}

}  // namespace quillory
