#include "random.h"

#include <string>

namespace quillory {

std::mt19937_64& random_engine()
{
    static std::mt19937_64 engine{std::random_device{}()};
    return engine;
}

void seed_random(std::uint64_t seed)
{
    random_engine().seed(seed);
}

int random_int(int low, int high)
{
    if (low > high) {
        throw std::invalid_argument("Tyhjä lukuväli: " + std::to_string(low) + ".." +
                                    std::to_string(high));
    }
    std::uniform_int_distribution<int> distribution(low, high);
    return distribution(random_engine());
}

}  // namespace quillory
