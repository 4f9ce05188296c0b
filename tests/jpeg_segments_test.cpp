// The walk over a JPEG file's marker segments that both the decode's cost
// and the XMP reader take: which segments a run of bytes gives, and where
// the walk ends.

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "photo/jpeg_segments.h"
#include "test_support.h"

namespace quillory {
namespace {

using Segments = std::vector<std::pair<int, std::string>>;  // marker, data

struct WalkCase {
    std::string name;
    std::string bytes;
    // What the walk should give, in file order. Start and end of image, and markers without a
    // length, are not among them.
    Segments segments;
};

// Every segment of `bytes`; checks that the walk stays ended once it ends.
Segments walked(std::string_view bytes)
{
    // The walk reads the caller's bytes in place, so they have to outlive it.
    JpegSegments walk(
        std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
    Segments found;
    while (const auto segment = walk.next()) {
        // Copies the data, so the result can be compared after the walk is gone.
        found.emplace_back(
            segment->marker,
            std::string(reinterpret_cast<const char*>(segment->data.data()), segment->data.size()));
    }
    // Asks once more after the end, since a walk that went on could give segments from behind an
    // end marker or a broken length.
    EXPECT_FALSE(walk.next().has_value()) << "the walk went on after its end";
    return found;
}

const std::string SOI("\xff\xd8", 2);
const std::string EOI("\xff\xd9", 2);
// The length 4 is its own two bytes and "hi". The size 6 is spelled out because the zero byte
// would otherwise end the literal early.
const std::string COMMENT("\xff\xfe\x00\x04hi", 6);
const std::string APP1("\xff\xe1\x00\x03x", 5);
// Shaped as a segment but with only two bytes of data, too few for a real scan header: the walk is
// expected to hand them on, not to interpret them.
const std::string SCAN_HEADER("\xff\xda\x00\x04\x01\x01", 6);

class JpegWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(JpegWalk, GivesTheSegmentsLibjpegReads)
{
    EXPECT_EQ(walked(GetParam().bytes), GetParam().segments);
}

// A broken length ends the walk, but the segments before it still count. Length 9 promises 7 bytes
// of data where only "xy" follows, so no partial segment is given; a length below 2 cannot even
// cover itself. In the scan data, FF 00 and FF D3 are passed over, and the last FF serves as a
// fill byte before the next marker.
INSTANTIATE_TEST_SUITE_P(
    Files, JpegWalk,
    ::testing::Values(
        WalkCase{"segments_in_order", SOI + COMMENT + APP1 + EOI, {{0xfe, "hi"}, {0xe1, "x"}}},
        WalkCase{"empty_segment",
                 SOI + std::string("\xff\xfe\x00\x02", 4) + APP1 + EOI,
                 {{0xfe, ""}, {0xe1, "x"}}},
        WalkCase{"fill_bytes_before_a_marker",
                 SOI + std::string("\xff\xff\xff", 3) + COMMENT + "\xff" + APP1,
                 {{0xfe, "hi"}, {0xe1, "x"}}},
        WalkCase{"stray_bytes_before_a_marker",
                 SOI + "\x12\x34" + COMMENT + "junk" + APP1,
                 {{0xfe, "hi"}, {0xe1, "x"}}},
        WalkCase{"stuffed_zero_between_segments_is_stray",
                 SOI + COMMENT + std::string("\xff\x00", 2) + APP1,
                 {{0xfe, "hi"}, {0xe1, "x"}}},
        WalkCase{"markers_without_a_length_passed_over",
                 SOI + "\xff\xd0" + "\xff\x01" + APP1 + EOI,
                 {{0xe1, "x"}}},
        WalkCase{"scan_data_skipped_to_the_next_segment",
                 SOI + SCAN_HEADER + std::string("\x12\xff\x00\x34\xff\xd3\x56\xff", 8) + APP1 +
                     SCAN_HEADER + "\x77" + EOI,
                 {{0xda, "\x01\x01"}, {0xe1, "x"}, {0xda, "\x01\x01"}}},
        WalkCase{"end_of_image_ends_the_walk", SOI + COMMENT + EOI + APP1, {{0xfe, "hi"}}},
        WalkCase{"second_start_of_image_ends_the_walk", SOI + COMMENT + SOI + APP1, {{0xfe, "hi"}}},
        WalkCase{"length_running_past_the_end",
                 SOI + COMMENT + std::string("\xff\xe1\x00\x09xy", 6),
                 {{0xfe, "hi"}}},
        WalkCase{"length_below_two", SOI + std::string("\xff\xe1\x00\x01", 4) + COMMENT, {}},
        WalkCase{"length_of_zero", SOI + std::string("\xff\xe1\x00\x00", 4) + COMMENT, {}},
        WalkCase{"marker_cut_after_its_ff", SOI + COMMENT + "\xff", {{0xfe, "hi"}}},
        WalkCase{"length_cut_after_one_byte",
                 SOI + COMMENT + std::string("\xff\xe1\x00", 3),
                 {{0xfe, "hi"}}},
        WalkCase{"only_fill_bytes_after_a_segment", SOI + COMMENT + "\xff\xff", {{0xfe, "hi"}}},
        WalkCase{"no_start_of_image", COMMENT + APP1, {}},
        WalkCase{"start_of_image_not_first", std::string(1, '\0') + SOI + COMMENT, {}},
        WalkCase{"empty_file", "", {}}, WalkCase{"start_of_image_alone", SOI, {}}),
    testing::CaseName());

}  // namespace
}  // namespace quillory
