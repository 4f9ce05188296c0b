#pragma once

#include <cstdint>
#include <random>
#include <span>
#include <stdexcept>

namespace quillory {

// The one process-wide generator, seeded from the system on first use.
// The program never seeds it; tests may, through seed_random.
std::mt19937_64& random_engine();

// Makes the process-wide sequence repeatable (tests only).
void seed_random(std::uint64_t seed);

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
    return items[index(random_engine())];
}

}  // namespace quillory
