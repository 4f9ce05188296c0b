#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "base/huge_page_block.h"

namespace quillory {

// Writable memory that starts zeroed, of huge pages (HugePageBlock: the first
// touch of each 2 MiB faults once, and the system clears all of it) or of
// ordinary ones from calloc (which takes fresh zero pages from the system for
// a large block, each faulted as it is first touched). Huge pages pay where
// most of a large block is touched; for a small one, or one touched in a few
// places, clearing a whole 2 MiB page costs more than it saves.
class ZeroedMemory {
public:
    enum class Pages { ORDINARY, HUGE };

    // At least `bytes` of memory; throws std::bad_alloc when there is no room.
    ZeroedMemory(std::size_t bytes, Pages pages);

    [[nodiscard]] unsigned char* data() const { return data_; }

private:
    struct Free {
        void operator()(unsigned char* memory) const;
    };

    std::optional<HugePageBlock> huge_;
    std::unique_ptr<unsigned char, Free> ordinary_;
    unsigned char* data_ = nullptr;
};

}  // namespace quillory
