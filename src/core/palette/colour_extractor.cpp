#include "palette/colour_extractor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "base/zeroed_memory.h"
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
// Both come zeroed from the system, so nothing clears them, and the sums,
// with room for every cell the pixels can use, never move as cells are met.
// For a photo's many pixels they are huge pages, so that touching most of
// the table faults once a 2 MiB instead of 512 times.
class SrgbCells {
public:
    // Room for the cells of `pixel_count` pixels.
    explicit SrgbCells(std::size_t pixel_count)
        : table_(CELL_COUNT * sizeof(std::uint32_t), pages_for(pixel_count)),
          sums_memory_((std::min(pixel_count, CELL_COUNT) + 1) * sizeof(Sums),
                       pages_for(pixel_count))
    {
    }

    void add(std::uint32_t red, std::uint32_t green, std::uint32_t blue, std::uint32_t alpha)
    {
        constexpr int shift = 8 - BITS_PER_CHANNEL;
        const std::uint32_t cell = (red >> shift) << (2 * BITS_PER_CHANNEL) |
                                   (green >> shift) << BITS_PER_CHANNEL | (blue >> shift);
        std::uint32_t& slot = slot_of_cell()[cell];
        if (slot == UNUSED) slot = static_cast<std::uint32_t>(++used_);
        Sums& sum = sums()[slot];
        sum.weight += alpha;
        sum.red += alpha * red;
        sum.green += alpha * green;
        sum.blue += alpha * blue;
    }

    // Each used cell's mean colour, in the order the cells were first met.
    [[nodiscard]] std::vector<WeightedColour> mean_colours() const
    {
        std::vector<WeightedColour> colours;
        colours.reserve(used_);
        for (const Sums& sum : std::span(sums() + 1, used_)) {
            const auto weight = static_cast<double>(sum.weight);
            colours.push_back({oklab_from_srgb(static_cast<float>(sum.red / weight),
                                               static_cast<float>(sum.green / weight),
                                               static_cast<float>(sum.blue / weight)),
                               weight});
        }
        return colours;
    }

private:
    struct Sums {
        std::uint64_t weight, red, green, blue;
    };
    static constexpr std::size_t CELL_COUNT = std::size_t{1} << (3 * BITS_PER_CHANNEL);
    static constexpr std::uint32_t UNUSED = 0;  // slot 0 holds no cell: fresh pages are UNUSED

    // Below this many pixels few of the table's pages are touched, and the
    // sums are small: clearing whole huge pages would cost more.
    static constexpr std::size_t HUGE_PAGES_FROM = 16'384;

    static ZeroedMemory::Pages pages_for(std::size_t pixel_count)
    {
        return pixel_count >= HUGE_PAGES_FROM ? ZeroedMemory::Pages::HUGE
                                              : ZeroedMemory::Pages::ORDINARY;
    }

    // Zeroed memory holds zeroed tables and sums, which need no constructor.
    [[nodiscard]] std::uint32_t* slot_of_cell() const
    {
        return reinterpret_cast<std::uint32_t*>(table_.data());
    }
    [[nodiscard]] Sums* sums() const { return reinterpret_cast<Sums*>(sums_memory_.data()); }

    ZeroedMemory table_;
    ZeroedMemory sums_memory_;
    std::size_t used_ = 0;
};

// The opaque pixels' colours, gathered by sRGB cell.
std::vector<WeightedColour> srgb_histogram(const PixelImage& image)
{
    SrgbCells cells(static_cast<std::size_t>(image.width()) *
                    static_cast<std::size_t>(image.height()));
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
