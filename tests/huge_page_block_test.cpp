#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "base/huge_page_block.h"

namespace quillory {
namespace {

constexpr std::size_t HUGE_PAGE = std::size_t{2} << 20;

// Every size gets whole huge pages at a huge-page boundary (otherwise the
// kernel can grant none), and all of it can be written.
TEST(HugePageBlock, GivesWholeAlignedHugePagesOfAtLeastTheSizeAsked)
{
    struct Case {
        std::size_t asked;
        std::size_t given;
    };
    const Case cases[] = {{0, HUGE_PAGE},
                          {1, HUGE_PAGE},
                          {HUGE_PAGE, HUGE_PAGE},
                          {HUGE_PAGE + 1, 2 * HUGE_PAGE},
                          {3920 * 4 * 256, 2 * HUGE_PAGE}};  // a band of the 4× print
    for (const auto& [asked, given] : cases) {
        const HugePageBlock block(asked);
        EXPECT_EQ(block.size(), given) << asked;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.data()) % HUGE_PAGE, 0u) << asked;
        std::memset(block.data(), 0xab, block.size());
        EXPECT_EQ(block.data()[block.size() - 1], 0xab) << asked;
    }
}

}  // namespace
}  // namespace quillory
