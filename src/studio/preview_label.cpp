/*
 * Shows a label's pixmap shrunk to the room the layout leaves, or the placeholder text while there
 * is none. The two size hints tell the layout what to give; painting then takes the contents
 * rectangle that resulted and asks for a pixmap that fits it. The shrunken copy is kept between
 * paints.
 */
#include "preview_label.h"

#include <QPainter>

namespace quillory {
namespace {

constexpr int PLACEHOLDER_LINES = 12;
constexpr int SMALLEST_LINES = 3;

}  // namespace

PreviewLabel::PreviewLabel(const QString& placeholder, QWidget* parent)
    : QLabel(placeholder, parent)
{
    setAlignment(Qt::AlignCenter);
}

QSize PreviewLabel::frame_size() const
{
    return size() - contentsRect().size();
}

QSize PreviewLabel::sizeHint() const
{
    const QPixmap preview = pixmap();
    if (preview.isNull()) {
        return {QLabel::sizeHint().width(), fontMetrics().lineSpacing() * PLACEHOLDER_LINES};
    }
    return preview.deviceIndependentSize().toSize() + frame_size();
}

QSize PreviewLabel::minimumSizeHint() const
{
    return {QLabel::minimumSizeHint().width(),
            fontMetrics().lineSpacing() * SMALLEST_LINES + frame_size().height()};
}

QPixmap PreviewLabel::fitted_preview(QSize room)
{
    const QPixmap preview = pixmap();
    const QSize own = preview.deviceIndependentSize().toSize();
    // Fits in both directions, so it is never enlarged. Otherwise 300 × 200 in a room of 150 × 180
    // becomes 150 × 100; the 1 × 1 floor keeps a very narrow picture from rounding to nothing.
    if (own.boundedTo(room) == own) return preview;
    const QSize shown = own.scaled(room, Qt::KeepAspectRatio).expandedTo({1, 1});
    // The cache key catches a new preview of the same size.
    if (fitted_from_ != preview.cacheKey() || fitted_.deviceIndependentSize() != QSizeF(shown)) {
        const qreal ratio = devicePixelRatioF();
        fitted_ = preview.scaled(shown * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        fitted_.setDevicePixelRatio(ratio);
        fitted_from_ = preview.cacheKey();
    }
    return fitted_;
}

void PreviewLabel::paintEvent(QPaintEvent* event)
{
    if (pixmap().isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QRect room = contentsRect();
    const QPixmap shown = fitted_preview(room.size());
    QRect place(QPoint(), shown.deviceIndependentSize().toSize());
    place.moveCenter(room.center());
    painter.drawPixmap(place, shown);
}

}  // namespace quillory
