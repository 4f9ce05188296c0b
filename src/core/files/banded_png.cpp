#include "files/banded_png.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "base/huge_page_block.h"
#include "files/png_stream_writer.h"

namespace quillory {
namespace {

// The bands of one picture, handed out top first to the threads drawing
// them; each deflated band goes into the PNG as soon as every band above it
// has, so that only the bands drawn ahead of a slower one wait in memory.
class BandQueue {
public:
    BandQueue(PngStreamWriter& png, int band_count)
        : png_(png), waiting_(static_cast<std::size_t>(band_count))
    {
    }

    // The next band to draw, or none once all are taken or one has failed.
    std::optional<int> take()
    {
        const std::scoped_lock lock(mutex_);
        if (failure_ || next_to_take_ == static_cast<int>(waiting_.size())) return std::nullopt;
        return next_to_take_++;
    }

    // Band `index`'s rows, added to the PNG with those after it that wait.
    void hand_in(int index, DeflatedRows rows)
    {
        const std::scoped_lock lock(mutex_);
        waiting_[static_cast<std::size_t>(index)] = std::move(rows);
        for (; next_to_add_ < waiting_.size() && waiting_[next_to_add_]; ++next_to_add_) {
            png_.add_deflated_rows(*waiting_[next_to_add_]);
            waiting_[next_to_add_].reset();
        }
    }

    // Keeps the first failure and hands out no more bands.
    void fail(std::exception_ptr failure)
    {
        const std::scoped_lock lock(mutex_);
        if (!failure_) failure_ = std::move(failure);
    }

    // Throws the first failure again, if there was one.
    void throw_any_failure() const
    {
        if (failure_) std::rethrow_exception(failure_);
    }

private:
    std::mutex mutex_;
    PngStreamWriter& png_;
    std::vector<std::optional<DeflatedRows>> waiting_;
    int next_to_take_ = 0;
    std::size_t next_to_add_ = 0;
    std::exception_ptr failure_;
};

struct Picture {
    int width;
    int height;
    int band_rows;
};

// One thread's share: bands taken from the queue, drawn into the thread's
// own memory and deflated, until none is left. A failure stops the queue.
void draw_bands(BandQueue& queue, const Picture& picture, const DrawBand& draw_band) noexcept
{
    try {
        const qsizetype row_bytes = qsizetype{picture.width} * 4;
        // Fresh pages for each thread, touched first by its own drawing.
        const HugePageBlock memory(
            static_cast<std::size_t>(row_bytes * std::min(picture.band_rows, picture.height)));
        while (const std::optional<int> index = queue.take()) {
            const int first_row = *index * picture.band_rows;
            const int rows = std::min(picture.band_rows, picture.height - first_row);
            QImage band(memory.data(), picture.width, rows, row_bytes, QImage::Format_RGB32);
            draw_band(band, first_row);
            queue.hand_in(*index, PngStreamWriter::deflate_rows(band));
        }
    } catch (...) {
        queue.fail(std::current_exception());
    }
}

}  // namespace

QByteArray banded_png(int width, int height, const ImageNotes& notes, const DrawBand& draw_band,
                      Banding banding)
{
    PngStreamWriter png(width, height, notes);
    const Picture picture{width, height, std::max(banding.band_rows, 1)};
    const int band_count = (height + picture.band_rows - 1) / picture.band_rows;
    BandQueue queue(png, band_count);
    {
        std::vector<std::jthread> helpers;
        for (int helper = 1; helper < std::min(banding.threads, band_count); ++helper) {
            helpers.emplace_back(draw_bands, std::ref(queue), std::cref(picture),
                                 std::cref(draw_band));
        }
        draw_bands(queue, picture, draw_band);
    }  // the helpers are joined here
    queue.throw_any_failure();
    return png.finish();
}

Banding png_banding_for(int height)
{
    const int machine = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    const Banding usual{.threads = machine};
    // A picture of a few bands (the frame at 1 ×, 700 rows) is cut into four
    // alike, a thread for each, however few the cores. The A2 walk's whole
    // 1 × export took 42 ms on one thread; on two cores (taskset -c 0,1)
    // 40-44 ms on two threads, as a core busy with anything else when the
    // helper started often left both threads on the other, and 32 ms on four;
    // with every core, 32 ms in three bands of 256 rows and 27 ms in four
    // (its PostScript: 27 ms). A thread costs little beside a band's drawing:
    // its start and a band of memory.
    constexpr int FEW_BANDS = 4;
    if (height > FEW_BANDS * usual.band_rows) return usual;
    return {.threads = FEW_BANDS, .band_rows = std::max(1, (height + FEW_BANDS - 1) / FEW_BANDS)};
}

}  // namespace quillory
