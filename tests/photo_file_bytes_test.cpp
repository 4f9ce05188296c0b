/*
 * Checks that a JPEG held in a PhotoFileBytes gets its end marker exactly as one held in a vector
 * does. Unlike a vector, the buffer has a fixed room, set when it is made, so the marker fits only
 * if room was left for it. The last test shows what happens when it was not.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "photo/decode_rules.h"
#include "photo/photo_file_bytes.h"

namespace quillory {
namespace {

// The room covers the content and `room_after` more bytes; a test picks the latter to let the
// marker fit or not.
PhotoFileBytes holding(const std::vector<unsigned char>& content, std::size_t room_after)
{
    PhotoFileBytes bytes(0, content.size() + room_after);
    bytes.append(content);
    return bytes;
}

struct Ending {
    const char* name;
    std::vector<unsigned char> jpeg;
    JpegEnding ending;
};

class FileEnding : public testing::TestWithParam<Ending> {};

// A file read with room after it ends as the same file read into a vector.
TEST_P(FileEnding, GetsTheEndMarkerAsAVectorDoes)
{
    std::vector<unsigned char> vector = GetParam().jpeg;
    PhotoFileBytes bytes = holding(GetParam().jpeg, JPEG_END_MARKER.size());

    EXPECT_EQ(end_with_end_marker(bytes), GetParam().ending);
    EXPECT_EQ(end_with_end_marker(vector), GetParam().ending);
    EXPECT_EQ(std::vector<unsigned char>(bytes.bytes().begin(), bytes.bytes().end()), vector);
}

// Half a marker counts as none, and so does a marker with no image data before it: both report
// END_MARKER_ADDED.
INSTANTIATE_TEST_SUITE_P(
    Jpeg, FileEnding,
    testing::Values(Ending{"whole", {0xff, 0xd8, 0x00, 0xff, 0xd9}, JpegEnding::OWN_END_MARKER},
                    Ending{"cut", {0xff, 0xd8, 0x00, 0x12, 0x34}, JpegEnding::END_MARKER_ADDED},
                    Ending{"half_a_marker", {0xff, 0xd8, 0x00, 0xff}, JpegEnding::END_MARKER_ADDED},
                    Ending{"only_markers", {0xff, 0xd9}, JpegEnding::END_MARKER_ADDED}),
    [](const testing::TestParamInfo<Ending>& info) { return info.param.name; });

// Four bytes in a room of five leave one free, too few for the two-byte marker. The refused append
// must leave the size at 4; shrinking to 2 then frees enough for the same call to succeed.
TEST(PhotoFileBytes, RefusesBytesBeyondItsRoomAndKeepsWhatItHeld)
{
    PhotoFileBytes bytes = holding({0xff, 0xd8, 0x00, 0x12}, 1);
    EXPECT_THROW(end_with_end_marker(bytes), std::length_error);
    EXPECT_EQ(bytes.size(), 4u);
    bytes.shrink_to(2);
    EXPECT_EQ(end_with_end_marker(bytes), JpegEnding::END_MARKER_ADDED);
    EXPECT_EQ(std::vector<unsigned char>(bytes.bytes().begin(), bytes.bytes().end()),
              (std::vector<unsigned char>{0xff, 0xd8, 0xff, 0xd9}));
}

}  // namespace
}  // namespace quillory
