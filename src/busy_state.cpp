#include "busy_state.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace quillory {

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
    // work reach disabled controls now and are dropped, not replayed.
    QCoreApplication::processEvents();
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
