#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace quillory {

// The unsigned number of `size` bytes (1 to 4) at `offset` of `bytes`, the
// most significant byte first unless `order` is std::endian::little;
// nothing when it would reach past the end.
[[nodiscard]] std::optional<std::uint32_t> number_at(std::span<const unsigned char> bytes,
                                                     std::uint64_t offset, int size,
                                                     std::endian order = std::endian::big);

// Reads a file's fields off its front in turn, numbers most significant byte
// first. A read that would pass the end gives nothing and takes nothing, so
// a damaged file is a missing value, never a read out of bounds.
class ByteReader {
public:
    explicit ByteReader(std::span<const unsigned char> bytes) : bytes_(bytes) {}

    // The next byte.
    [[nodiscard]] std::optional<std::uint8_t> u8();
    // The next two bytes as a big-endian number.
    [[nodiscard]] std::optional<std::uint16_t> u16_be();
    // The next four bytes as a big-endian number.
    [[nodiscard]] std::optional<std::uint32_t> u32_be();
    // The next `count` bytes.
    [[nodiscard]] std::optional<std::span<const unsigned char>> bytes(std::size_t count);
    // The next `count` bytes as text (a chunk's name, a text field).
    [[nodiscard]] std::optional<std::string_view> text(std::size_t count);
    // Passes `count` bytes; false, passing none, when fewer are left.
    bool skip(std::size_t count);

    // How many bytes are read or passed so far.
    [[nodiscard]] std::size_t offset() const { return offset_; }
    // How many bytes are left.
    [[nodiscard]] std::size_t remaining() const { return bytes_.size() - offset_; }

private:
    std::optional<std::uint32_t> number(int size);

    std::span<const unsigned char> bytes_;
    std::size_t offset_ = 0;
};

}  // namespace quillory
