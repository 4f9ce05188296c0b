#pragma once

#include <cstddef>
#include <memory>

namespace quillory {

// Fresh zeroed memory of `bytes` rounded up to whole 2 MiB, mapped at a 2 MiB
// boundary and advised for transparent huge pages; throws std::bad_alloc
// when the system has no room. Given back with unmap_huge_pages.
[[nodiscard]] unsigned char* map_huge_pages(std::size_t bytes);

// Gives back what map_huge_pages(bytes) gave, `bytes` as asked then.
void unmap_huge_pages(unsigned char* start, std::size_t bytes);

// Advises the whole 2 MiB pages inside `bytes` from `start`, memory taken but
// not yet touched (a large vector just reserved), for transparent huge pages:
// only advice, the memory stays as usable whatever the system grants.
void advise_huge_pages(const void* start, std::size_t bytes);

// Memory for a large raster that is touched once: fresh zeroed pages, mapped
// at a 2 MiB boundary and advised for transparent huge pages, so that the
// first touch faults one 2 MiB page at a time instead of 512 of 4 KiB (on a
// kernel that grants none it behaves as ordinary pages). Unmapped when
// destroyed.
class HugePageBlock {
public:
    // At least `bytes` of writable memory; throws std::bad_alloc when the
    // system has no room.
    explicit HugePageBlock(std::size_t bytes);

    [[nodiscard]] unsigned char* data() const { return memory_.get(); }
    [[nodiscard]] std::size_t size() const { return memory_.get_deleter().length; }

private:
    struct Unmap {
        std::size_t length = 0;
        void operator()(unsigned char* start) const;
    };

    std::unique_ptr<unsigned char, Unmap> memory_;
};

}  // namespace quillory
