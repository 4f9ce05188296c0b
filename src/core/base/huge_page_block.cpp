/*
 * Maps anonymous memory in whole 2 MiB units and advises the kernel to back it with huge pages.
 * HugePageBlock owns such a mapping and keeps its rounded length in the deleter, which both size()
 * and the unmapping read.
 */
#include "base/huge_page_block.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace quillory {
namespace {

constexpr std::size_t HUGE_PAGE_BYTES = std::size_t{2} << 20;

std::size_t rounded_up(std::size_t bytes, std::size_t unit)
{
    // Integer division drops the remainder: with a unit of 2 MiB, 3 MiB becomes 4 MiB and 4 MiB
    // stays.
    return (bytes + unit - 1) / unit * unit;
}

// `length` bytes mapped at a huge-page boundary: a mapping one huge page
// longer, its unaligned head and tail given back.
unsigned char* map_aligned(std::size_t length)
{
    // The spare huge page guarantees a boundary inside the mapping. For 4 MiB mapped at address 5
    // MiB, 6 MiB are taken, the head is 1 MiB and the tail 1 MiB.
    const std::size_t mapped = length + HUGE_PAGE_BYTES;
    void* start = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED) throw std::bad_alloc();
    auto* const first = static_cast<unsigned char*>(start);
    const auto address = reinterpret_cast<std::uintptr_t>(first);
    const std::size_t head = rounded_up(address, HUGE_PAGE_BYTES) - address;
    if (head > 0) munmap(first, head);
    const std::size_t tail = mapped - head - length;
    if (tail > 0) munmap(first + head + length, tail);
    return first + head;
}

}  // namespace

unsigned char* map_huge_pages(std::size_t bytes)
{
    const std::size_t length = rounded_up(bytes == 0 ? 1 : bytes, HUGE_PAGE_BYTES);
    unsigned char* const start = map_aligned(length);
    // Only advice: without it the pages are ordinary ones, and just as usable.
    (void)madvise(start, length, MADV_HUGEPAGE);
    return start;
}

void advise_huge_pages(const void* start, std::size_t bytes)
{
    const auto address = reinterpret_cast<std::uintptr_t>(start);
    // Rounds inward, so that memory outside the range gets no advice: 6 MiB from address 3 MiB
    // advises 4 to 8 MiB. A range holding no whole huge page is left alone.
    const std::uintptr_t first = rounded_up(address, HUGE_PAGE_BYTES);
    const std::uintptr_t end = (address + bytes) / HUGE_PAGE_BYTES * HUGE_PAGE_BYTES;
    if (first >= end) return;
    (void)madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

void unmap_huge_pages(unsigned char* start, std::size_t bytes)
{
    munmap(start, rounded_up(bytes == 0 ? 1 : bytes, HUGE_PAGE_BYTES));
}

HugePageBlock::HugePageBlock(std::size_t bytes)
    : memory_(nullptr, Unmap{rounded_up(bytes == 0 ? 1 : bytes, HUGE_PAGE_BYTES)})
{
    // The deleter already has its length here. If mapping throws, memory_ is still null and
    // nothing is unmapped.
    memory_.reset(map_huge_pages(size()));
}

void HugePageBlock::Unmap::operator()(unsigned char* start) const
{
    unmap_huge_pages(start, length);
}

}  // namespace quillory
