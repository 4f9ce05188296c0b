#pragma once

#include <functional>

class QWidget;

namespace quillory {

// Runs `work` once, when the event loop is back after `window`'s first paint
// (the first frame painted and sent to the screen): for what that frame does
// not show. Nothing runs if the window goes before it is painted.
void run_after_first_paint(QWidget& window, std::function<void()> work);

}  // namespace quillory
