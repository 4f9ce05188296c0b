/*
 * Reads numbers and runs of bytes from a buffer, checking the bounds before each access. The
 * number readers go through number() and the rest through bytes(), so offset_ moves in those two
 * places alone, and only once a read has succeeded.
 */
#include "base/byte_reading.h"

namespace quillory {

std::optional<std::uint32_t> number_at(std::span<const unsigned char> bytes, std::uint64_t offset,
                                       int size, std::endian order)
{
    // Comparing with the space left avoids adding to `offset`, which could wrap round for a huge
    // value; the first test keeps the subtraction from going below zero.
    if (offset > bytes.size() || static_cast<std::uint64_t>(size) > bytes.size() - offset) {
        return std::nullopt;
    }
    const auto start = static_cast<std::size_t>(offset);
    std::uint32_t value = 0;
    for (int index = 0; index < size; ++index) {
        // Little-endian bytes are taken from the end: 34 12 is read as 12, then 34, giving 0x1234.
        const int from = order == std::endian::little ? size - 1 - index : index;
        value = value << 8 | bytes[start + static_cast<std::size_t>(from)];
    }
    return value;
}

std::optional<std::uint32_t> ByteReader::number(int size)
{
    const std::optional<std::uint32_t> value = number_at(bytes_, offset_, size);
    if (value) offset_ += static_cast<std::size_t>(size);
    return value;
}

std::optional<std::uint8_t> ByteReader::u8()
{
    const auto value = number(1);
    return value ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(*value)) : std::nullopt;
}

std::optional<std::uint16_t> ByteReader::u16_be()
{
    const auto value = number(2);
    return value ? std::optional<std::uint16_t>(static_cast<std::uint16_t>(*value)) : std::nullopt;
}

std::optional<std::uint32_t> ByteReader::u32_be()
{
    return number(4);
}

std::optional<std::span<const unsigned char>> ByteReader::bytes(std::size_t count)
{
    if (count > remaining()) return std::nullopt;
    // A view, not a copy: the buffer must outlive it.
    const auto taken = bytes_.subspan(offset_, count);
    offset_ += count;
    return taken;
}

std::optional<std::string_view> ByteReader::text(std::size_t count)
{
    const auto taken = bytes(count);
    if (!taken) return std::nullopt;
    return std::string_view(reinterpret_cast<const char*>(taken->data()), taken->size());
}

bool ByteReader::skip(std::size_t count)
{
    return bytes(count).has_value();
}

}  // namespace quillory
