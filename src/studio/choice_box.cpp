#include "choice_box.h"

#include <QWheelEvent>

namespace quillory {

ChoiceBox::ChoiceBox(QWidget* parent) : QComboBox(parent)
{
    // Tab and a click focus it; the wheel does not.
    setFocusPolicy(Qt::StrongFocus);
}

void ChoiceBox::showPopup()
{
    setMaxVisibleItems(count());
    QComboBox::showPopup();
}

void ChoiceBox::wheelEvent(QWheelEvent* event)
{
    if (hasFocus()) {
        QComboBox::wheelEvent(event);
    } else {
        event->ignore();  // passes on to the sidebar, which scrolls
    }
}

}  // namespace quillory
