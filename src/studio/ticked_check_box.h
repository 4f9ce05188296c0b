#pragma once

#include <QCheckBox>

namespace quillory {

// A check box that draws its own tick inside the indicator the style sheet
// gives it: a tick drawn from an image file would have Qt load its image and
// icon plugins while the window is being built, before its first frame.
class TickedCheckBox : public QCheckBox {
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace quillory
