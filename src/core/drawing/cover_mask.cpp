#include "drawing/cover_mask.h"

#include <cstddef>

namespace quillory {

CoverMask::CoverMask(int width, int height)
    : words_per_row_((width + 63) / 64),
      // A word more at the end, never marked, for the last row's word after
      // its last.
      words_(static_cast<std::size_t>(words_per_row_) * static_cast<std::size_t>(height) + 1)
{
}

}  // namespace quillory
