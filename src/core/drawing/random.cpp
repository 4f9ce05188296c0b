#include "drawing/random.h"

#include <string>

namespace quillory {

namespace {

// 64 bits from the system; random_device gives 32 at a time.
std::uint64_t system_seed()
{
    std::random_device device;
    return (std::uint64_t{device()} << 32) | device();
}

// The engine of the innermost DrawingEngineScope on this thread, if any.
thread_local CountingEngine* scoped_engine = nullptr;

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

DrawingEngineScope::DrawingEngineScope(CountingEngine& engine) : previous_(scoped_engine)
{
    scoped_engine = &engine;
}

DrawingEngineScope::~DrawingEngineScope()
{
    scoped_engine = previous_;
}

CountingEngine& drawing_engine()
{
    return scoped_engine != nullptr ? *scoped_engine : random_engine();
}

int random_int(int low, int high)
{
    if (low > high) {
        throw std::invalid_argument("Tyhjä lukuväli: " + std::to_string(low) + ".." +
                                    std::to_string(high));
    }
    std::uniform_int_distribution<int> distribution(low, high);
    return distribution(drawing_engine());
}

}  // namespace quillory
