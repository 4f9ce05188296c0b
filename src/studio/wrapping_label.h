#pragma once

#include <QLabel>

class QTextLayout;

namespace quillory {

// A label of plain text that wraps at its width between words and, where one
// word is wider than a line (a long file name without blanks), inside that
// word; a QLabel would cut such a word off at its edge.
class WrappingLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Lays the text out in lines of `text_width` pixels; returns their height.
    int lay_out(QTextLayout& layout, int text_width) const;
    [[nodiscard]] int margins_width() const;
    [[nodiscard]] int margins_height() const;
};

}  // namespace quillory
