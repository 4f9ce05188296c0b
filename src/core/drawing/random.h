#pragma once

#include <cstdint>
#include <random>
#include <span>
#include <stdexcept>

namespace quillory {

// A 64-bit Mersenne Twister that keeps its seed and counts the outputs it
// has given, so that any stretch of its sequence can be replayed: seeding a
// fresh engine with start_seed() and discarding position() outputs brings it
// to the same state. Counting is in engine outputs, not in numbers drawn (a
// distribution may take more than one output for a number).
class CountingEngine {
public:
    using result_type = std::mt19937_64::result_type;

    explicit CountingEngine(std::uint64_t seed) { this->seed(seed); }

    static constexpr result_type min() { return std::mt19937_64::min(); }
    static constexpr result_type max() { return std::mt19937_64::max(); }

    result_type operator()()
    {
        ++position_;
        return engine_();
    }

    void seed(std::uint64_t seed)
    {
        engine_.seed(seed);
        start_seed_ = seed;
        position_ = 0;
    }

    void discard(std::uint64_t count)
    {
        engine_.discard(count);
        position_ += count;
    }

    [[nodiscard]] std::uint64_t start_seed() const { return start_seed_; }
    [[nodiscard]] std::uint64_t position() const { return position_; }

private:
    std::mt19937_64 engine_;
    std::uint64_t start_seed_ = 0;
    std::uint64_t position_ = 0;
};

// The one process-wide generator, seeded from the system on first use.
// The program never seeds it again (a replay draws with an engine of its
// own, see DrawingEngineScope); only tests do, through seed_random.
CountingEngine& random_engine();

// Restarts the process-wide sequence at `seed` (tests only).
void seed_random(std::uint64_t seed);

// While it lives, random_int and random_choice on this thread draw from
// `engine` instead of the process-wide generator: how a replay draws without
// moving the program's own sequence. Scopes nest; each restores the previous.
class DrawingEngineScope {
public:
    explicit DrawingEngineScope(CountingEngine& engine);
    ~DrawingEngineScope();
    DrawingEngineScope(const DrawingEngineScope&) = delete;
    DrawingEngineScope& operator=(const DrawingEngineScope&) = delete;

private:
    CountingEngine* previous_;
};

// The generator drawings on this thread use now: the innermost
// DrawingEngineScope's, else the process-wide one.
CountingEngine& drawing_engine();

// A uniform integer from low to high, both ends included; throws
// std::invalid_argument when low > high.
int random_int(int low, int high);

// A uniform pick from `items`; throws std::invalid_argument when it is empty.
template <typename T>
const T& random_choice(std::span<const T> items)
{
    if (items.empty()) {
        throw std::invalid_argument("Satunnaisvalinta tyhjästä listasta.");
    }
    std::uniform_int_distribution<std::size_t> index(0, items.size() - 1);
    return items[index(drawing_engine())];
}

}  // namespace quillory
