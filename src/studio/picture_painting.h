#pragma once

#include <QRectF>

class QPainter;

namespace quillory {

class TurtleScreen;

// Draws `screen`'s whole frame with `painter` as vectors, the shapes the PDF
// writer draws: the background, then every line, dot and circle of the
// display list in drawing order, clipped to the frame. The frame is scaled
// to fit `target` (in the painter's coordinates) with its proportions kept,
// and centred in it. Leaves the painter's state as it found it.
void paint_picture(QPainter& painter, const TurtleScreen& screen, const QRectF& target);

}  // namespace quillory
