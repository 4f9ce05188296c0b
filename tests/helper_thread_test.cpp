#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>

#include "base/helper_thread.h"

namespace quillory {
namespace {

struct Failures {
    bool first_throws;
    bool second_throws;
    const char* rethrown;  // the message run_both throws, or null
};

class HelperThreadFailures : public testing::TestWithParam<Failures> {};

// Both pieces run whatever either throws, the first's failure wins, and no
// failure is left over to be thrown by the next pair.
TEST_P(HelperThreadFailures, BothPiecesRunAndTheFirstFailureComesBack)
{
    HelperThread helper;
    int first_runs = 0;
    std::atomic<int> second_runs = 0;
    const auto first = [&] {
        ++first_runs;
        if (GetParam().first_throws) throw std::runtime_error("first");
    };
    const auto second = [&] {
        ++second_runs;
        if (GetParam().second_throws) throw std::runtime_error("second");
    };

    std::string rethrown;
    try {
        helper.run_both(first, second);
    } catch (const std::runtime_error& error) {
        rethrown = error.what();
    }

    EXPECT_EQ(rethrown, GetParam().rethrown ? GetParam().rethrown : "");
    EXPECT_EQ(first_runs, 1);
    EXPECT_EQ(second_runs, 1);
    EXPECT_NO_THROW(helper.run_both([] {}, [] {}));
}

INSTANTIATE_TEST_SUITE_P(Pieces, HelperThreadFailures,
                         testing::Values(Failures{false, false, nullptr},
                                         Failures{true, false, "first"},
                                         Failures{false, true, "second"},
                                         Failures{true, true, "first"}));

// Whether the helper or the caller takes the second piece is a race; either
// way it runs once, and its writes are seen when run_both returns.
TEST(HelperThread, RunsEachSecondPieceOnceAndShowsItsWork)
{
    HelperThread helper;
    constexpr int PAIRS = 2000;
    int firsts = 0;
    int seconds = 0;  // written by either thread: run_both must order it
    std::atomic<int> second_runs = 0;
    for (int pair = 0; pair < PAIRS; ++pair) {
        helper.run_both([&] { ++firsts; },
                        [&] {
                            ++seconds;
                            ++second_runs;
                        });
        ASSERT_EQ(seconds, pair + 1);
    }
    EXPECT_EQ(firsts, PAIRS);
    EXPECT_EQ(second_runs, PAIRS);
}

}  // namespace
}  // namespace quillory
