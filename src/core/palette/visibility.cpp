/*
 * Compares squared Oklab distances, which needs no square root; a colour exactly at the threshold
 * counts as visible.
 */
#include "palette/visibility.h"

#include "palette/oklab.h"

namespace quillory {

bool hard_to_see_on(Rgb colour, Rgb background)
{
    return squared_distance(oklab_from_srgb(colour), oklab_from_srgb(background)) <
           HARD_TO_SEE_DISTANCE * HARD_TO_SEE_DISTANCE;
}

}  // namespace quillory
