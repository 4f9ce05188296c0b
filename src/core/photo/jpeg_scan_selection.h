#pragma once

#include <optional>
#include <span>
#include <vector>

namespace quillory {

// A progressive JPEG without the AC scans of the components listed in
// `dc_only` (component ids as the frame header gives them): the components
// a reduced decode makes one pixel of a block each, from its DC coefficient
// alone. Decoded as before but without block smoothing, it gives the same
// pixels as the whole file, having decoded far less data. Nothing when no
// scan can go, or when the pixels might differ: not a Huffman-coded
// progressive JPEG, a coefficient the file leaves unfinished (the decoder
// would smooth the blocks then), a header or marker it does not expect
// after a scan, or no end marker ending the walk.
[[nodiscard]] std::optional<std::vector<unsigned char>> without_ac_scans(
    std::span<const unsigned char> jpeg, std::span<const int> dc_only);

}  // namespace quillory
