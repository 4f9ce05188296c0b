#pragma once

#include <QElapsedTimer>
#include <QWidget>

#include <memory>

#include "base/colour.h"
#include "drawing/turtle_screen.h"

namespace quillory {

// The view of one drawing surface: owns its TurtleScreen and shows the whole
// frame centred in whatever size the layout gives it, the background colour
// filling the rest: pixel for pixel where the view is large enough, else
// scaled down smoothly to fit, its proportions kept; never cut.
// Destroying the canvas frees the screen, its display list and raster.
class TurtleCanvas : public QWidget {
    Q_OBJECT
public:
    // A surface of frame_width × frame_height pixels filled with `background`,
    // rasterised at this widget's device pixel ratio.
    TurtleCanvas(int frame_width, int frame_height, Rgb background, QWidget* parent = nullptr);
    ~TurtleCanvas() override;

    [[nodiscard]] TurtleScreen& screen() { return *screen_; }
    [[nodiscard]] const TurtleScreen& screen() const { return *screen_; }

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

    std::unique_ptr<TurtleScreen> screen_;
    QElapsedTimer since_last_repaint_;
    int paint_count_ = 0;
};

}  // namespace quillory
