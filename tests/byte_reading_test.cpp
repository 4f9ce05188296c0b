// Reading a file's numbers and fields: big-endian and little-endian, and
// never past the end of the bytes.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <optional>

#include "base/byte_reading.h"

namespace quillory {
namespace {

// No byte occurs twice, so a read at the wrong offset or in the wrong order gives a wrong value.
constexpr std::array<unsigned char, 7> BYTES{0x12, 0x34, 0x56, 0x78, 0x9a, 'P', 'N'};

// Mixed reads share one position: one byte, two bytes and a skip of one bring it to 4, where 0x9a
// stands. The last check uses a fresh reader, which starts again at the first byte.
TEST(ByteReader, ReadsFieldsInTurnMostSignificantByteFirst)
{
    ByteReader reader(BYTES);
    EXPECT_EQ(reader.u8(), 0x12);
    EXPECT_EQ(reader.u16_be(), 0x3456);
    EXPECT_TRUE(reader.skip(1));
    EXPECT_EQ(reader.offset(), 4u);
    EXPECT_EQ(reader.u8(), 0x9a);
    EXPECT_EQ(reader.text(2), "PN");
    EXPECT_EQ(reader.remaining(), 0u);
    EXPECT_EQ(ByteReader(BYTES).u32_be(), 0x12345678u);
}

// A refused read must leave the position alone, so that a caller can try a shorter one. With three
// bytes, u16_be() takes two; the next u16_be() fails, yet u8() still gets the last byte, 0x56.
TEST(ByteReader, ReadPastTheEndGivesNothingAndTakesNothing)
{
    ByteReader reader{std::span(BYTES).first(3)};
    EXPECT_EQ(reader.u32_be(), std::nullopt);
    EXPECT_EQ(reader.text(4), std::nullopt);
    EXPECT_FALSE(reader.skip(4));
    EXPECT_EQ(reader.bytes(std::numeric_limits<std::size_t>::max()), std::nullopt);
    EXPECT_EQ(reader.offset(), 0u);
    EXPECT_EQ(reader.u16_be(), 0x1234);
    EXPECT_EQ(reader.u16_be(), std::nullopt);
    EXPECT_EQ(reader.u8(), 0x56);
    EXPECT_EQ(reader.u8(), std::nullopt);
    EXPECT_EQ(reader.remaining(), 0u);
}

// One row of the table; an empty number means that the read must be refused.
struct NumberCase {
    std::uint64_t offset;
    int size;
    std::endian order;
    std::optional<std::uint32_t> number;
};

TEST(NumberAt, ReadsEitherByteOrderWithinTheBytesOnly)
{
    constexpr auto BIG = std::endian::big;
    constexpr auto LITTLE = std::endian::little;
    // The two bytes at offset 3 are 78 9a, hence 0x789a or 0x9a78. The huge offsets catch an end
    // computed by plain addition: the largest offset less one, plus 4, wraps round to 2 and would
    // seem to lie inside the seven bytes.
    const NumberCase cases[] = {
        {0, 4, BIG, 0x12345678},
        {0, 4, LITTLE, 0x78563412},
        {3, 2, BIG, 0x789a},
        {3, 2, LITTLE, 0x9a78},
        {6, 1, BIG, 'N'},
        {5, 2, BIG, 0x504e},
        {6, 2, BIG, std::nullopt},  // one byte short
        {7, 1, LITTLE, std::nullopt},
        {std::numeric_limits<std::uint64_t>::max(), 2, BIG, std::nullopt},
        {std::numeric_limits<std::uint64_t>::max() - 1, 4, LITTLE, std::nullopt},
    };
    for (const NumberCase& each : cases) {
        EXPECT_EQ(number_at(BYTES, each.offset, each.size, each.order), each.number)
            << "offset " << each.offset << ", " << each.size << " bytes";
    }
}

}  // namespace
}  // namespace quillory
