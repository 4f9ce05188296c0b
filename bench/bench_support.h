#pragma once

#include "colour.h"

namespace quillory {

// A palette of eight colours, light and dark, for drawings in benchmarks.
inline const Palette BENCH_PALETTE{{231, 111, 81}, {244, 162, 97}, {233, 196, 106},
                                   {42, 157, 143}, {38, 70, 83},   {120, 40, 90},
                                   {15, 15, 15},   {200, 200, 230}};

}  // namespace quillory
