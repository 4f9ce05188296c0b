#include "photo/decode_cost.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "base/byte_reading.h"
#include "photo/jpeg_segments.h"

namespace quillory {
namespace {

std::uint64_t divide_up(std::uint64_t value, std::uint64_t divisor)
{
    return (value + divisor - 1) / divisor;
}

// One component of a JPEG frame as its header gives it.
struct FrameComponent {
    std::uint8_t id = 0;
    std::uint8_t sampling = 0;  // horizontal factor in the high half, vertical in the low
};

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
    ByteReader header(segment);
    header.skip(1);  // sample precision
    const std::optional<std::uint16_t> height = header.u16_be();
    const std::optional<std::uint16_t> width = header.u16_be();
    const std::optional<std::uint8_t> listed = header.u8();
    if (!listed) return frame;
    const int count = std::min<int>(*listed, static_cast<int>(frame.blocks.size()));
    std::array<FrameComponent, 4> components{};
    int largest_h = 1;
    int largest_v = 1;
    for (int index = 0; index < count; ++index) {
        const std::optional<std::uint8_t> id = header.u8();
        const std::optional<std::uint8_t> sampling = header.u8();
        if (!id || !sampling || !header.skip(1)) return frame;  // the last: its quantisation table
        components[static_cast<std::size_t>(index)] = {*id, *sampling};
        largest_h = std::max(largest_h, *sampling >> 4);
        largest_v = std::max(largest_v, *sampling & 0x0f);
    }
    for (int index = 0; index < count; ++index) {
        const FrameComponent component = components[static_cast<std::size_t>(index)];
        const std::uint64_t samples_across =
            divide_up(*width * std::uint64_t(std::max(component.sampling >> 4, 1)), largest_h);
        const std::uint64_t samples_down =
            divide_up(*height * std::uint64_t(std::max(component.sampling & 0x0f, 1)), largest_v);
        frame.blocks[static_cast<std::size_t>(index)] =
            divide_up(samples_across, 8) * divide_up(samples_down, 8);
        frame.component_blocks_index[component.id] = index + 1;
    }
    frame.components = count;
    return frame;
}

// The blocks a scan goes over: those of each component its header lists.
std::uint64_t scanned_blocks(const JpegFrame& frame, std::span<const unsigned char> scan_header)
{
    ByteReader header(scan_header);
    const std::uint8_t count = header.u8().value_or(0);
    std::uint64_t blocks = 0;
    for (std::uint8_t index = 0; index < count; ++index) {
        const std::optional<std::uint8_t> id = header.u8();
        if (!id) break;
        blocks += frame.blocks_of(*id);
        header.skip(1);  // its coding tables
    }
    return blocks;
}

}  // namespace

DecodeCost jpeg_decode_cost(std::span<const unsigned char> file)
{
    DecodeCost cost;
    JpegFrame frame;
    JpegSegments segments(file);
    while (const std::optional<JpegSegment> segment = segments.next()) {
        if (is_start_of_frame(segment->marker)) {
            frame = read_frame(segment->marker, segment->data);
            if (!frame.progressive) break;  // one pass over the data, streamed
            for (int index = 0; index < frame.components; ++index) {
                cost.held_bytes += frame.blocks[static_cast<std::size_t>(index)] * 64 * 2;
            }
        } else if (segment->marker == JPEG_START_OF_SCAN) {
            ++cost.scans;
            cost.scanned_blocks += scanned_blocks(frame, segment->data);
        }
    }
    return cost;
}

DecodeCost png_decode_cost(std::span<const unsigned char> file)
{
    // Signature (8), chunk length (4), "IHDR" (4), then its 13 bytes.
    constexpr std::size_t IHDR_DATA = 16;
    if (file.size() < IHDR_DATA + 13 || std::memcmp(file.data() + 12, "IHDR", 4) != 0) return {};
    const std::uint64_t width = *number_at(file, IHDR_DATA, 4);
    const std::uint64_t height = *number_at(file, IHDR_DATA + 4, 4);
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
