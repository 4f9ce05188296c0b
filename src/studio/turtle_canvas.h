#pragma once

#include <QElapsedTimer>
#include <QWidget>

#include "base/colour.h"
#include "drawing/turtle_screen.h"

namespace quillory {

// The view of one drawing surface: shows the whole frame of a TurtleScreen
// it does not own centred in whatever size the layout gives it, the
// background colour filling the rest: pixel for pixel where the view is large
// enough, else scaled down smoothly to fit, its proportions kept; never cut.
class TurtleCanvas : public QWidget {
    Q_OBJECT
public:
    // A view of `screen`, which must outlive it or be released first; it
    // presents every update of the screen.
    explicit TurtleCanvas(TurtleScreen& screen, QWidget* parent = nullptr);
    ~TurtleCanvas() override;

    // Stops showing the screen, which may then go before this view does: the
    // view paints the background colour alone from now on.
    void release_screen();

    // The requested size: the whole frame.
    [[nodiscard]] QSize sizeHint() const override;

    // How many times the frame has been painted (for measuring the view).
    [[nodiscard]] int paint_count() const { return paint_count_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Brings a changed part of the surface to the screen: at once, unless the
    // previous repaint was less than a display frame ago; then it is merged
    // into the next repaint, or shown when the event loop runs again.
    void present(const QRect& changed);
    // Where the frame lies in the widget, and a surface rectangle's place in it.
    [[nodiscard]] QRect frame_area() const;
    [[nodiscard]] QRect shown_area(const QRect& surface_rect) const;

    // Nothing once released; the view then keeps the screen's last background.
    TurtleScreen* screen_;
    Rgb background_;
    QElapsedTimer since_last_repaint_;
    int paint_count_ = 0;
};

}  // namespace quillory
