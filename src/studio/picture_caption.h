#pragma once

#include <QString>

#include "recipe/recipe.h"

namespace quillory {

// The canvas's tooltip for the picture `recipe` draws: its style, the
// style's parameter, and the seed and position its random numbers start
// from (one seed serves a whole run; the position tells its pictures apart):
// "Dot Art · Pisteiden määrä: 100 · siemen 0x1f2e3d4c · kohta 12 345".
[[nodiscard]] QString picture_caption(const Recipe& recipe);

}  // namespace quillory
