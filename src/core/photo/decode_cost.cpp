#include "photo/decode_cost.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace quillory {
namespace {

unsigned big_endian_16(std::span<const unsigned char> bytes, std::size_t at)
{
    return (static_cast<unsigned>(bytes[at]) << 8) | bytes[at + 1];
}

std::uint64_t big_endian_32(std::span<const unsigned char> bytes, std::size_t at)
{
    return (std::uint64_t{big_endian_16(bytes, at)} << 16) | big_endian_16(bytes, at + 2);
}

std::uint64_t divide_up(std::uint64_t value, std::uint64_t divisor)
{
    return (value + divisor - 1) / divisor;
}

// A JPEG frame: its size and, per component, the blocks it is coded in.
struct JpegFrame {
    bool progressive = false;
    std::array<int, 256> component_blocks_index{};  // component id → index + 1
    std::array<std::uint64_t, 4> blocks{};
    int components = 0;

    [[nodiscard]] std::uint64_t blocks_of(int id) const
    {
        const int index = component_blocks_index[static_cast<std::size_t>(id)];
        return index == 0 ? 0 : blocks[static_cast<std::size_t>(index - 1)];
    }
};

bool is_start_of_frame(unsigned marker)
{
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

JpegFrame read_frame(unsigned marker, std::span<const unsigned char> segment)
{
    JpegFrame frame;
    frame.progressive = marker == 0xc2 || marker == 0xc6 || marker == 0xca || marker == 0xce;
    if (segment.size() < 6) return frame;
    const std::uint64_t height = big_endian_16(segment, 1);
    const std::uint64_t width = big_endian_16(segment, 3);
    const int count = std::min<int>(segment[5], static_cast<int>(frame.blocks.size()));
    if (segment.size() < 6 + 3 * static_cast<std::size_t>(count)) return frame;
    int largest_h = 1;
    int largest_v = 1;
    for (int index = 0; index < count; ++index) {
        const unsigned char sampling = segment[7 + 3 * index];
        largest_h = std::max(largest_h, sampling >> 4);
        largest_v = std::max(largest_v, sampling & 0x0f);
    }
    for (int index = 0; index < count; ++index) {
        const unsigned char id = segment[6 + 3 * index];
        const unsigned char sampling = segment[7 + 3 * index];
        const std::uint64_t samples_across =
            divide_up(width * std::max(sampling >> 4, 1), largest_h);
        const std::uint64_t samples_down =
            divide_up(height * std::max(sampling & 0x0f, 1), largest_v);
        frame.blocks[static_cast<std::size_t>(index)] =
            divide_up(samples_across, 8) * divide_up(samples_down, 8);
        frame.component_blocks_index[id] = index + 1;
    }
    frame.components = count;
    return frame;
}

// Where the entropy-coded data that starts at `at` ends: at the next marker
// that is neither a stuffed zero nor a restart marker.
std::size_t end_of_entropy_data(std::span<const unsigned char> file, std::size_t at)
{
    while (at + 1 < file.size()) {
        const void* found = std::memchr(file.data() + at, 0xff, file.size() - at - 1);
        if (found == nullptr) return file.size();
        at = static_cast<std::size_t>(static_cast<const unsigned char*>(found) - file.data());
        const unsigned char next = file[at + 1];
        if (next != 0x00 && next != 0xff && (next < 0xd0 || next > 0xd7)) return at;
        at += 1;
    }
    return file.size();
}

}  // namespace

DecodeCost jpeg_decode_cost(std::span<const unsigned char> file)
{
    DecodeCost cost;
    JpegFrame frame;
    std::size_t at = 2;  // after the start-of-image marker
    while (at + 4 <= file.size()) {
        if (file[at] != 0xff) {  // stray bytes, which the decoder skips as well
            const void* next = std::memchr(file.data() + at, 0xff, file.size() - at);
            if (next == nullptr) break;
            at = static_cast<std::size_t>(static_cast<const unsigned char*>(next) - file.data());
            continue;
        }
        const unsigned marker = file[at + 1];
        if (marker == 0xff) {  // fill byte before a marker
            ++at;
            continue;
        }
        if (marker == 0xd9) break;  // end of image
        if ((marker >= 0xd0 && marker <= 0xd7) || marker == 0x01) {
            at += 2;
            continue;
        }
        const std::size_t length = big_endian_16(file, at + 2);
        if (length < 2 || at + 2 + length > file.size()) break;
        const auto segment = file.subspan(at + 4, length - 2);
        at += 2 + length;
        if (is_start_of_frame(marker)) {
            frame = read_frame(marker, segment);
            if (!frame.progressive) break;  // one pass over the data, streamed
            for (int index = 0; index < frame.components; ++index) {
                cost.held_bytes += frame.blocks[static_cast<std::size_t>(index)] * 64 * 2;
            }
        } else if (marker == 0xda) {
            ++cost.scans;
            const std::size_t in_scan = segment.empty() ? 0 : segment[0];
            for (std::size_t index = 0; index < in_scan && 1 + 2 * index < segment.size();
                 ++index) {
                cost.scanned_blocks += frame.blocks_of(segment[1 + 2 * index]);
            }
            at = end_of_entropy_data(file, at);
        }
    }
    return cost;
}

DecodeCost png_decode_cost(std::span<const unsigned char> file)
{
    // Signature (8), chunk length (4), "IHDR" (4), then its 13 bytes.
    constexpr std::size_t IHDR_DATA = 16;
    if (file.size() < IHDR_DATA + 13 || std::memcmp(file.data() + 12, "IHDR", 4) != 0) return {};
    const std::uint64_t width = big_endian_32(file, IHDR_DATA);
    const std::uint64_t height = big_endian_32(file, IHDR_DATA + 4);
    const unsigned bit_depth = file[IHDR_DATA + 8];
    const unsigned colour_type = file[IHDR_DATA + 9];
    const bool interlaced = file[IHDR_DATA + 12] != 0;
    // Samples per pixel as decoded: a palette becomes RGBA at worst.
    const std::uint64_t channels = colour_type == 0   ? 1
                                   : colour_type == 4 ? 2
                                   : colour_type == 2 ? 3
                                                      : 4;
    const std::uint64_t row = width * channels * (bit_depth == 16 ? 2 : 1);
    // A streamed decode still holds a band of rows for the reduction (measured:
    // some 550 rows of a 100,000-pixel-wide image); an interlaced one holds all.
    constexpr std::uint64_t STREAMED_ROWS = 1024;
    return {.held_bytes = row * (interlaced ? height : std::min(height, STREAMED_ROWS)),
            .inflated_bytes = row * height};
}

}  // namespace quillory
