#pragma once

#include <cstddef>
#include <span>

#include "base/zeroed_memory.h"

namespace quillory {

// A file's bytes in fresh memory that nothing clears first, with room for a
// few more: a large photo is read into huge pages, one fault a 2 MiB and no
// pass of zeroes before the read, where a vector takes a fault and a pass of
// zeroes for every 4 KiB it is given; a small file into ordinary memory.
class PhotoFileBytes {
public:
    // Room for `capacity` bytes, all zero, `size` of them held (at most `capacity`).
    // Throws std::bad_alloc when the system has no room.
    PhotoFileBytes(std::size_t size, std::size_t capacity);

    [[nodiscard]] unsigned char* data() { return memory_.data(); }
    [[nodiscard]] std::span<unsigned char> bytes() { return {memory_.data(), size_}; }
    [[nodiscard]] std::span<const unsigned char> bytes() const { return {memory_.data(), size_}; }
    [[nodiscard]] std::size_t size() const { return size_; }

    // Keeps only the first `size` bytes (no more than size()).
    void shrink_to(std::size_t size);
    // Adds `more` after the bytes held. Throws std::length_error past the room.
    void append(std::span<const unsigned char> more);

private:
    ZeroedMemory memory_;
    std::size_t capacity_;
    std::size_t size_;
};

}  // namespace quillory
