#pragma once

#include <cstdint>

namespace quillory {

// Appends `value` to `out` (a std::string, a QByteArray: anything with
// push_back(char)) as two bytes, the most significant first.
template <typename Bytes>
void append_u16_be(Bytes& out, std::uint16_t value)
{
    out.push_back(static_cast<char>(value >> 8));
    out.push_back(static_cast<char>(value & 0xff));
}

// Appends `value` to `out` as four bytes, the most significant first.
template <typename Bytes>
void append_u32_be(Bytes& out, std::uint32_t value)
{
    append_u16_be(out, static_cast<std::uint16_t>(value >> 16));
    append_u16_be(out, static_cast<std::uint16_t>(value & 0xffff));
}

}  // namespace quillory
