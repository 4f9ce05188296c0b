#include "turtle_canvas.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

namespace quillory {
namespace {

// A display frame at the 60 Hz a person sees on most screens: repaints any
// quicker only take time from the drawing and show nothing more.
constexpr qint64 FRAME_INTERVAL_MS = 16;

}  // namespace

TurtleCanvas::TurtleCanvas(TurtleScreen& screen, QWidget* parent)
    : QWidget(parent), screen_(&screen), background_(screen.background())
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("Piirtopinta"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(1, 1);
    screen_->set_update_listener([this](const QRect& changed) { present(changed); });
}

TurtleCanvas::~TurtleCanvas()
{
    release_screen();
}

void TurtleCanvas::release_screen()
{
    if (screen_ == nullptr) return;
    background_ = screen_->background();
    screen_->set_update_listener(nullptr);
    screen_ = nullptr;
}

QSize TurtleCanvas::sizeHint() const
{
    if (screen_ == nullptr) return QWidget::sizeHint();
    return {screen_->width(), screen_->height()};
}

QRect TurtleCanvas::frame_area() const
{
    const QSize frame(screen_->width(), screen_->height());
    const QSize shown = frame.boundedTo(size()) == frame
                            ? frame
                            : frame.scaled(size(), Qt::KeepAspectRatio).expandedTo({1, 1});
    // Whole-pixel placement keeps an unscaled frame a sharp one-to-one copy of the raster.
    return {QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown};
}

QRect TurtleCanvas::shown_area(const QRect& surface_rect) const
{
    const QRect frame = frame_area();
    const double scale = static_cast<double>(frame.width()) / screen_->width();
    const QRectF shown(QPointF(frame.topLeft()) + QPointF(surface_rect.topLeft()) * scale,
                       QSizeF(surface_rect.size()) * scale);
    // A scaled pixel's filter reaches into its neighbours.
    const int reach = scale < 1.0 ? 1 : 0;
    return shown.toAlignedRect().adjusted(-reach, -reach, reach, reach);
}

void TurtleCanvas::present(const QRect& changed)
{
    if (changed.isEmpty()) return;
    const QRect area = shown_area(changed);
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
    const Rgb background = screen_ != nullptr ? screen_->background() : background_;
    const QColor background_colour(background.red, background.green, background.blue);
    if (screen_ == nullptr || screen_->shows_background_only()) {
        // Nothing drawn yet (or no screen any more): the colour alone, the
        // raster left untouched.
        painter.fillRect(event->rect(), background_colour);
        return;
    }
    const QRect frame = frame_area();
    const QRegion margins = QRegion(event->rect()) - QRegion(frame);
    for (const QRect& margin : margins) painter.fillRect(margin, background_colour);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(frame, screen_->raster());
}

}  // namespace quillory
