/*
 * Takes the memory from one of two owners, a HugePageBlock or calloc, and keeps its address in
 * data_, so readers need not know which.
 */
#include "base/zeroed_memory.h"

#include <cstdlib>
#include <new>

namespace quillory {

ZeroedMemory::ZeroedMemory(std::size_t bytes, Pages pages)
{
    if (pages == Pages::HUGE) {
        data_ = huge_.emplace(bytes).data();
        return;
    }
    // calloc may return null for zero bytes, which would look like failure.
    ordinary_.reset(static_cast<unsigned char*>(std::calloc(bytes == 0 ? 1 : bytes, 1)));
    if (!ordinary_) throw std::bad_alloc();
    data_ = ordinary_.get();
}

void ZeroedMemory::Free::operator()(unsigned char* memory) const
{
    std::free(memory);
}

}  // namespace quillory
