#pragma once

#include <QWidget>

#include <vector>

#include "base/colour.h"

class QAbstractButton;

namespace quillory {

class Swatch;

// The palette under the preview: a swatch for every colour in the palette's
// order, wrapping into rows. A colour left out is dimmed and crossed out; one
// hard to see on the canvas's background carries a corner mark. The strip is
// one Tab stop: the arrow keys move among its swatches, and a click or Space
// on one asks for its colour to be left out or taken back.
class PaletteStrip : public QWidget {
    Q_OBJECT
public:
    explicit PaletteStrip(QWidget* parent = nullptr);

    // Shows `palette`, the colours whose `in_use` is false as left out; the
    // keyboard stays on the same place in the strip where it still exists.
    void show_palette(const Palette& palette, const std::vector<bool>& in_use);

    [[nodiscard]] int swatch_count() const { return static_cast<int>(swatches_.size()); }
    // The swatch of colour `index`, as the window system sees it.
    [[nodiscard]] QAbstractButton* swatch(int index) const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The person asked to leave out, or take back, the colour at `index`.
    void toggle_requested(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether the swatches are those of `palette`, in its order.
    [[nodiscard]] bool shows(const Palette& palette) const;
    [[nodiscard]] int columns_for(int width) const;
    void place_swatches();
    // Makes swatch `index` the strip's one Tab stop and, when the strip has
    // the keyboard, gives it the focus.
    void make_current(int index);
    // Where an arrow key leads from swatch `index`, or -1 for no key of ours.
    [[nodiscard]] int neighbour(int index, int key) const;

    std::vector<Swatch*> swatches_;
    int current_ = 0;
};

}  // namespace quillory
