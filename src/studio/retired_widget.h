#pragma once

class QWidget;

namespace quillory {

// Takes `widget` out of the window at once (hidden, without a parent) and
// destroys it once the event loop has run. Events about it that are still
// queued, such as the accessibility bridge's, then find it alive; a widget
// deleted at once would leave them a dangling pointer.
void retire_widget(QWidget* widget);

}  // namespace quillory
