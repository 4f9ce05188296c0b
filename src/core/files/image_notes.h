#pragma once

#include <string_view>

namespace quillory {

// What an exported image file says about its picture besides the pixels.
struct ImageNotes {
    // A screen's 72 dpi unless told; libvips' own default would be 25.4 dpi,
    // and a 974-pixel picture would print 97 cm wide.
    double dots_per_inch = 72.0;
    std::string_view recipe;  // one line of recipe JSON, or nothing
};

}  // namespace quillory
