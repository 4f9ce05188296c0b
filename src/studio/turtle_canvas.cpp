#include "turtle_canvas.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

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
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("Piirtopinta"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(1, 1);
    screen_->set_update_listener([this](const QRect& changed) { present(changed); });
}

TurtleCanvas::~TurtleCanvas() = default;

QSize TurtleCanvas::sizeHint() const
{
    return {screen_->width(), screen_->height()};
}

QRect TurtleCanvas::frame_area() const
{
    // Whole-pixel placement keeps the frame a sharp one-to-one copy of the raster.
    const QPoint top_left(static_cast<int>(std::floor((width() - screen_->width()) / 2.0)),
                          static_cast<int>(std::floor((height() - screen_->height()) / 2.0)));
    return {top_left, QSize(screen_->width(), screen_->height())};
}

void TurtleCanvas::present(const QRect& changed)
{
    if (changed.isEmpty()) return;
    const QRect area = changed.translated(frame_area().topLeft());
    if (since_last_repaint_.isValid() && since_last_repaint_.elapsed() < FRAME_INTERVAL_MS) {
        update(area);
        return;
    }
    repaint(area);
    since_last_repaint_.start();
}

void TurtleCanvas::paintEvent(QPaintEvent* event)
{
    ++paint_count_;
    QPainter painter(this);
    const Rgb background = screen_->background();
    const QRect frame = frame_area();
    const QRegion margins = QRegion(event->rect()) - QRegion(frame);
    for (const QRect& margin : margins) {
        painter.fillRect(margin, QColor(background.red, background.green, background.blue));
    }
    painter.drawImage(frame, screen_->raster());
}

}  // namespace quillory
