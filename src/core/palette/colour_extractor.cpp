#include "palette/colour_extractor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

#include "palette/colour_clustering.h"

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

    void add(std::uint32_t red, std::uint32_t green, std::uint32_t blue, std::uint32_t alpha)
    {
        constexpr int shift = 8 - BITS_PER_CHANNEL;
        const std::uint32_t cell = (red >> shift) << (2 * BITS_PER_CHANNEL) |
                                   (green >> shift) << BITS_PER_CHANNEL | (blue >> shift);
        std::uint32_t& slot = slot_of_cell_[cell];
        if (slot == UNUSED) {
            slot = static_cast<std::uint32_t>(sums_.size());
            sums_.emplace_back();
        }
        Sums& sum = sums_[slot];
        sum.weight += alpha;
        sum.red += alpha * red;
        sum.green += alpha * green;
        sum.blue += alpha * blue;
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
std::vector<WeightedColour> srgb_histogram(const PixelImage& image)
{
    SrgbCells cells;
    const std::uint8_t* pixel = image.data();
    const std::uint8_t* const end = pixel + image.byte_count();
    switch (image.channels()) {
        case 4:
            for (; pixel != end; pixel += 4) {
                if (pixel[3] != 0) cells.add(pixel[0], pixel[1], pixel[2], pixel[3]);
            }
            break;
        case 3:
            for (; pixel != end; pixel += 3) cells.add(pixel[0], pixel[1], pixel[2], 255);
            break;
        default:
            for (; pixel != end; ++pixel) cells.add(*pixel, *pixel, *pixel, 255);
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

std::vector<Rgb> extract_colours(const PixelImage& image, int colour_count)
{
    if (colour_count <= 0 || image.empty()) return {};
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
