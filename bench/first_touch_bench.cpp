#include <QColor>
#include <QImage>

#include <benchmark/benchmark.h>

#include <sys/mman.h>

#include <cstddef>
#include <new>

#include "base/app_constants.h"
#include "base/huge_page_block.h"

namespace quillory {
namespace {

// The print-size raster of quillory-render --scale 4: 3920 pixels wide.
constexpr int PRINT_WIDTH = CANVAS_WIDTH * 4;
constexpr std::size_t ROW_BYTES = std::size_t{PRINT_WIDTH} * 4;

// Fresh pages of 4 KiB, as the first large allocation of a process gets
// them (malloc maps a new region for anything this large).
class OrdinaryPages {
public:
    explicit OrdinaryPages(std::size_t bytes) : length_(bytes)
    {
        void* start =
            mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (start == MAP_FAILED) throw std::bad_alloc();
        start_ = static_cast<unsigned char*>(start);
    }
    ~OrdinaryPages() { munmap(start_, length_); }
    OrdinaryPages(const OrdinaryPages&) = delete;
    OrdinaryPages& operator=(const OrdinaryPages&) = delete;

    [[nodiscard]] unsigned char* data() const { return start_; }

private:
    unsigned char* start_ = nullptr;
    std::size_t length_;
};

// A raster of `rows` print rows in new memory, filled with the background:
// its first touch, all that happens before the shapes are drawn. Wall time.
template <typename Memory>
void first_touch(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const Memory memory(ROW_BYTES * static_cast<std::size_t>(rows));
        QImage raster(memory.data(), PRINT_WIDTH, rows, static_cast<qsizetype>(ROW_BYTES),
                      QImage::Format_RGB32);
        raster.fill(QColor(CANVAS_BG.red, CANVAS_BG.green, CANVAS_BG.blue));
        benchmark::DoNotOptimize(raster.constBits());
    }
}

// "FirstTouch/Print4x/ordinary_pages/256": the band quillory-render draws
// in; /2800, the whole raster, as a render without bands would touch it.
BENCHMARK(first_touch<OrdinaryPages>)
    ->Name("FirstTouch/Print4x/ordinary_pages")
    ->Arg(256)
    ->Arg(2800)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(first_touch<HugePageBlock>)
    ->Name("FirstTouch/Print4x/huge_pages")
    ->Arg(256)
    ->Arg(2800)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace quillory
