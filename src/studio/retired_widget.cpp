/*
 * Hides and orphans a widget now, leaving its deletion to the event loop.
 */
#include "retired_widget.h"

#include <QWidget>

namespace quillory {

void retire_widget(QWidget* widget)
{
    if (widget == nullptr) return;
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

}  // namespace quillory
