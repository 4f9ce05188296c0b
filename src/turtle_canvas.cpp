/*
 * Shows a TurtleScreen's raster in a widget, centred and shrunk to fit but not enlarged. The
 * screen reports changed rectangles to the listener set in the constructor, present() turns them
 * into widget coordinates and asks for a repaint, and paintEvent() copies the raster. Painting and
 * invalidation both take their geometry from frame_area(), so they agree after a resize.
 */
#include "turtle_canvas.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace quillory {
namespace {

// No display shows frames faster than this, so quicker repaints are wasted.
constexpr qint64 FRAME_INTERVAL_MS = 8;

}  // namespace

TurtleCanvas::TurtleCanvas(int frame_width, int frame_height, Rgb background, QWidget* parent)
    : QWidget(parent),
      screen_(std::make_unique<TurtleScreen>(frame_width, frame_height, background,
                                             devicePixelRatioF()))
{
    // Qt no longer clears the widget before a paint, so paintEvent() has to fill the margins
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(1, 1);
    screen_->set_update_listener([this](const QRect& changed) { present(changed); });
}

TurtleCanvas::~TurtleCanvas() = default;

QSize TurtleCanvas::sizeHint() const
{
    return {screen_->width(), screen_->height()};
}

QRectF TurtleCanvas::frame_area() const
{
    // The 1.0 keeps a large widget from enlarging the frame. A 980×700 frame in a 490×700 widget
    // gets min(1, 0.5, 1) = 0.5, is shown as 490×350 and starts at (0, 175).
    const double scale = std::min({1.0, static_cast<double>(width()) / screen_->width(),
                                   static_cast<double>(height()) / screen_->height()});
    const QSizeF shown(screen_->width() * scale, screen_->height() * scale);
    // Whole-pixel placement keeps the unscaled frame a sharp one-to-one copy.
    const QPointF top_left(std::floor((width() - shown.width()) / 2),
                           std::floor((height() - shown.height()) / 2));
    return {top_left, shown};
}

QRect TurtleCanvas::widget_area_of(const QRect& surface_rect) const
{
    const QRectF frame = frame_area();
    const double scale = frame.width() / screen_->width();
    const QRectF area(frame.topLeft() + QPointF(surface_rect.topLeft()) * scale,
                      QSizeF(surface_rect.size()) * scale);
    // Rounds outward and adds a pixel on each side, since smooth scaling blends a changed pixel
    // into its neighbours.
    return area.toAlignedRect().adjusted(-1, -1, 1, 1);
}

void TurtleCanvas::present(const QRect& changed)
{
    if (changed.isEmpty()) return;
    const QRect area = widget_area_of(changed);
    // The timer is invalid until the first repaint, so the first change shows at once. Changes
    // that come too soon are queued with update(), which Qt merges into a later paint event.
    if (since_last_repaint_.isValid() && since_last_repaint_.elapsed() < FRAME_INTERVAL_MS) {
        update(area);
        return;
    }
    // repaint() paints before it returns, so progress shows even while a drawing keeps the event
    // loop waiting.
    repaint(area);
    since_last_repaint_.start();
}

void TurtleCanvas::paintEvent(QPaintEvent* event)
{
    ++paint_count_;
    QPainter painter(this);
    const Rgb background = screen_->background();
    const QRectF frame = frame_area();
    const QRegion margins = QRegion(event->rect()) - QRegion(frame.toAlignedRect());
    for (const QRect& margin : margins) {
        painter.fillRect(margin, QColor(background.red, background.green, background.blue));
    }
    if (frame.width() < screen_->width()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    }
    painter.drawImage(frame, screen_->raster());
}

}  // namespace quillory
