#pragma once

#include "base/colour.h"

namespace quillory {

inline constexpr const char* APP_NAME = "Quillory";

// The frame every generator draws in, whatever size the window gives the view.
inline constexpr int CANVAS_WIDTH = 980;
inline constexpr int CANVAS_HEIGHT = 700;
inline constexpr Rgb CANVAS_BG{0xff, 0xfa, 0xf0};  // "#fffaf0"

}  // namespace quillory
