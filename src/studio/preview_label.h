#pragma once

#include <QLabel>
#include <QPixmap>

namespace quillory {

// The photo's preview, or its placeholder text until the first one. The
// preview shows at its own size where the sidebar has room for it and is
// scaled down to the room there is where not (a short screen, a tall photo),
// its proportions kept: the label asks the layout for the preview's height
// and settles for less, so that the controls below it stay in view.
class PreviewLabel : public QLabel {
    Q_OBJECT
public:
    explicit PreviewLabel(const QString& placeholder, QWidget* parent = nullptr);

    // The preview's own size (the placeholder's: 12 lines of its text), and
    // the few lines' height it can be squeezed to.
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // What the border and padding add around the contents.
    [[nodiscard]] QSize frame_size() const;
    // The preview as it fits into `room`: itself, or a smaller copy made
    // once per size.
    [[nodiscard]] QPixmap fitted_preview(QSize room);

    QPixmap fitted_;
    qint64 fitted_from_ = 0;
};

}  // namespace quillory
