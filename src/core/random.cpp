/*
 * Draws share one function-local engine, built and seeded from the system at the first call to
 * random_engine; seed_random restarts that same object, so references already held follow the new
 * sequence.
 */
#include "random.h"

#include <string>

namespace quillory {

namespace {

// 64 bits from the system; random_device gives 32 at a time.
std::uint64_t system_seed()
{
    std::random_device device;
    // Widened before the shift, since shifting a 32-bit value by 32 is undefined.
    return (std::uint64_t{device()} << 32) | device();
}

}  // namespace

CountingEngine& random_engine()
{
    static CountingEngine engine{system_seed()};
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
