#include "photo/photo_file_bytes.h"

#include <algorithm>
#include <stdexcept>

namespace quillory {
namespace {

// From this size on a file goes into huge pages: a quarter of one is worth clearing.
constexpr std::size_t HUGE_FROM = std::size_t{512} << 10;

}  // namespace

PhotoFileBytes::PhotoFileBytes(std::size_t size, std::size_t capacity)
    : memory_(capacity,
              capacity >= HUGE_FROM ? ZeroedMemory::Pages::HUGE : ZeroedMemory::Pages::ORDINARY),
      capacity_(capacity),
      size_(std::min(size, capacity))
{
}

void PhotoFileBytes::shrink_to(std::size_t size)
{
    size_ = std::min(size, size_);
}

void PhotoFileBytes::append(std::span<const unsigned char> more)
{
    if (more.size() > capacity_ - size_) throw std::length_error("no room after a file's bytes");
    std::ranges::copy(more, memory_.data() + size_);
    size_ += more.size();
}

}  // namespace quillory
