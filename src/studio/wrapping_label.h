#pragma once

#include <QFont>
#include <QLabel>
#include <QString>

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
    // The height of the text in lines of `text_width` pixels. A layout asks
    // for the same width several times over, and each lay-out shapes the
    // whole text again: the last answer is kept for as long as it holds.
    [[nodiscard]] int text_height(int text_width) const;
    [[nodiscard]] int margins_width() const;
    [[nodiscard]] int margins_height() const;

    struct TextHeight {
        QString text;
        QFont font;
        int text_width = -1;
        int height = 0;
    };
    mutable TextHeight last_height_;
};

}  // namespace quillory
