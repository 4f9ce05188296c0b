#pragma once

#include <cstdint>
#include <span>

namespace quillory {

// What decoding a photo would take, judged from its headers alone, before
// any pixel is decoded.
struct DecodeCost {
    // Memory the decoder must hold at once: a progressive JPEG's coefficients,
    // an interlaced PNG's whole image, a band of a streamed PNG's rows.
    std::uint64_t held_bytes = 0;
    // Bytes of image data a PNG decoder must inflate, whatever the reduction.
    std::uint64_t inflated_bytes = 0;
    // Blocks of 8 × 8 a progressive JPEG's scans go over, summed over its
    // scans: each scan visits every block of the components it codes.
    std::uint64_t scanned_blocks = 0;
    int scans = 0;
};

// The cost of a JPEG file's decode. Damaged or missing headers give what
// could be read; the decoder itself refuses such files.
[[nodiscard]] DecodeCost jpeg_decode_cost(std::span<const unsigned char> file);

// The cost of a PNG file's decode, from its IHDR chunk.
[[nodiscard]] DecodeCost png_decode_cost(std::span<const unsigned char> file);

}  // namespace quillory
