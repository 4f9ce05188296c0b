#include "colour_extractor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

#include "colour_clustering.h"

namespace quillory {
namespace {

constexpr int BITS_PER_CHANNEL = 6;
// Colours closer than this in Oklab are clustered as one point; it is well
// below a just noticeable difference (about 0.02).
constexpr float OKLAB_CELL = 0.012f;

// The pixels summed by 6-bit-per-channel sRGB cell, each weighted by its
// opacity. A photo uses few of the 262,144 cells: a table of four bytes a
// cell points into the sums of the used ones only, eight times less to clear.
// The table comes zeroed from calloc, which (at least in a fresh process, such
// as a command-line tool's) takes a block this large straight from the system
// as untouched zero pages: a small image then touches only the pages of the
// cells it uses instead of clearing the whole megabyte.
class SrgbCells {
public:
    SrgbCells()
    {
        if (slot_of_cell_ == nullptr) throw std::bad_alloc();
    }

    void add(const uchar* pixel, std::uint32_t alpha)
    {
        constexpr int shift = 8 - BITS_PER_CHANNEL;
        const std::uint32_t cell = (pixel[0] >> shift) << (2 * BITS_PER_CHANNEL) |
                                   (pixel[1] >> shift) << BITS_PER_CHANNEL | (pixel[2] >> shift);
        std::uint32_t& slot = slot_of_cell_[cell];
        if (slot == UNUSED) {
            slot = static_cast<std::uint32_t>(sums_.size());
            sums_.emplace_back();
        }
        Sums& sum = sums_[slot];
        sum.weight += alpha;
        sum.red += alpha * pixel[0];
        sum.green += alpha * pixel[1];
        sum.blue += alpha * pixel[2];
    }

    // Each used cell's mean colour, in the order the cells were first met.
    [[nodiscard]] std::vector<WeightedColour> mean_colours() const
    {
        std::vector<WeightedColour> colours;
        colours.reserve(sums_.size() - 1);
        for (auto sum = sums_.begin() + 1; sum != sums_.end(); ++sum) {
            const auto weight = static_cast<double>(sum->weight);
            colours.push_back({oklab_from_srgb(static_cast<float>(sum->red / weight),
                                               static_cast<float>(sum->green / weight),
                                               static_cast<float>(sum->blue / weight)),
                               weight});
        }
        return colours;
    }

private:
    struct Sums {
        std::uint64_t weight = 0, red = 0, green = 0, blue = 0;
    };
    static constexpr std::uint32_t UNUSED = 0;  // slot 0 holds no cell

    struct FreeTable {
        void operator()(std::uint32_t* table) const { std::free(table); }
    };
    static_assert(UNUSED == 0, "calloc clears the table to UNUSED");

    std::unique_ptr<std::uint32_t[], FreeTable> slot_of_cell_{static_cast<std::uint32_t*>(
        std::calloc(std::size_t{1} << (3 * BITS_PER_CHANNEL), sizeof(std::uint32_t)))};
    std::vector<Sums> sums_ = std::vector<Sums>(1);
};

// The opaque pixels' colours, gathered by sRGB cell.
std::vector<WeightedColour> srgb_histogram(const QImage& image)
{
    // Photos come as RGB888 (read as is) or RGBA8888.
    const bool opaque = image.format() == QImage::Format_RGB888;
    const QImage pixels = opaque ? image : image.convertToFormat(QImage::Format_RGBA8888);
    const int bytes_per_pixel = opaque ? 3 : 4;
    const int width = pixels.width();
    SrgbCells cells;
    for (int y = 0; y < pixels.height(); ++y) {
        const uchar* pixel = pixels.constScanLine(y);
        for (int x = 0; x < width; ++x, pixel += bytes_per_pixel) {
            const std::uint32_t alpha = opaque ? 255 : pixel[3];
            if (alpha != 0) cells.add(pixel, alpha);
        }
    }
    return cells.mean_colours();
}

// Merges colours that fall into the same small Oklab cube, so that the
// clustering works on as many points as the picture has perceptibly
// different colours, not as many as it has sRGB cells.
std::vector<WeightedColour> merge_close_colours(const std::vector<WeightedColour>& colours)
{
    const auto cell_of = [](float value) {
        return static_cast<std::int64_t>(std::floor(value / OKLAB_CELL));
    };
    std::unordered_map<std::int64_t, std::size_t> cell_index;
    std::vector<WeightedMean> cubes;
    for (const WeightedColour& colour : colours) {
        const std::int64_t key =
            (cell_of(colour.colour.l) * 1024 + cell_of(colour.colour.a) + 512) * 1024 +
            cell_of(colour.colour.b) + 512;
        const auto [found, added] = cell_index.try_emplace(key, cubes.size());
        if (added) cubes.emplace_back();
        cubes[found->second].add(colour);
    }
    std::vector<WeightedColour> merged;
    merged.reserve(cubes.size());
    for (const WeightedMean& cube : cubes) merged.push_back({cube.mean(), cube.weight()});
    return merged;
}

}  // namespace

std::vector<Rgb> extract_colours(const QImage& image, int colour_count)
{
    if (colour_count <= 0 || image.isNull()) return {};
    const std::vector<WeightedColour> histogram = srgb_histogram(image);
    // Few colours come back exactly; many are first gathered perceptually.
    const std::vector<WeightedColour> points =
        histogram.size() <= static_cast<std::size_t>(colour_count) ? histogram
                                                                   : merge_close_colours(histogram);
    std::vector<WeightedColour> clusters =
        cluster_colours(points, static_cast<std::size_t>(colour_count));
    std::ranges::stable_sort(clusters, std::greater{}, &WeightedColour::weight);

    std::vector<Rgb> colours;
    for (const WeightedColour& cluster : clusters) {
        const Rgb colour = srgb_from_oklab(cluster.colour);
        if (cluster.weight > 0 && std::ranges::find(colours, colour) == colours.end()) {
            colours.push_back(colour);
        }
    }
    return colours;
}

}  // namespace quillory
