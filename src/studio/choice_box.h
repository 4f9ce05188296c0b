#pragma once

#include <QComboBox>

namespace quillory {

// A read-only drop-down of the sidebar. Its list opens with every item in
// view, and the mouse wheel changes its value only while it has the focus:
// a wheel turned to scroll the sidebar never changes a choice that happens
// to slide under the pointer.
class ChoiceBox : public QComboBox {
    Q_OBJECT
public:
    explicit ChoiceBox(QWidget* parent = nullptr);

    void showPopup() override;

protected:
    void wheelEvent(QWheelEvent* event) override;
};

}  // namespace quillory
