#include "colour_extractor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <limits>
#include <random>
#include <unordered_map>
#include <vector>

#include "oklab.h"

namespace quillory {
namespace {

// Similar colours gathered together: the mean colour and how much of the
// image (in opaque pixels) they cover.
struct WeightedColour {
    Oklab colour;
    double weight = 0;
};

struct Cluster {
    Oklab centre;
    double weight = 0;
};

constexpr int BITS_PER_CHANNEL = 6;
// Colours closer than this in Oklab are clustered as one point; it is well
// below a just noticeable difference (about 0.02).
constexpr float OKLAB_CELL = 0.012f;
constexpr int MAX_ITERATIONS = 10;
constexpr std::uint32_t SEED = 0x51ab'c01d;  // fixed: the same photo, the same palette

// Sums the opaque pixels into 6-bit-per-channel sRGB cells, each pixel
// weighted by its opacity, and returns each used cell's mean colour.
std::vector<WeightedColour> srgb_histogram(const QImage& image)
{
    constexpr int shift = 8 - BITS_PER_CHANNEL;
    struct Sums {
        std::uint64_t weight = 0, red = 0, green = 0, blue = 0;
    };
    // calloc: the operating system hands out zeroed pages only as cells are
    // first touched, and a photo touches few of the 262,144.
    const std::unique_ptr<Sums[], decltype(&std::free)> cells(
        static_cast<Sums*>(std::calloc(std::size_t{1} << (3 * BITS_PER_CHANNEL), sizeof(Sums))),
        &std::free);
    if (!cells) throw std::bad_alloc();
    std::vector<std::uint32_t> used;
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar* pixel = rgba.constScanLine(y);
        for (int x = 0; x < rgba.width(); ++x, pixel += 4) {
            const std::uint32_t alpha = pixel[3];
            if (alpha == 0) continue;
            const std::uint32_t index = (pixel[0] >> shift) << (2 * BITS_PER_CHANNEL) |
                                        (pixel[1] >> shift) << BITS_PER_CHANNEL |
                                        (pixel[2] >> shift);
            Sums& cell = cells[index];
            if (cell.weight == 0) used.push_back(index);
            cell.weight += alpha;
            cell.red += alpha * pixel[0];
            cell.green += alpha * pixel[1];
            cell.blue += alpha * pixel[2];
        }
    }
    std::vector<WeightedColour> colours;
    colours.reserve(used.size());
    for (const std::uint32_t index : used) {
        const Sums& cell = cells[index];
        const auto weight = static_cast<double>(cell.weight);
        colours.push_back({oklab_from_srgb(static_cast<float>(cell.red / weight),
                                           static_cast<float>(cell.green / weight),
                                           static_cast<float>(cell.blue / weight)),
                           weight});
    }
    return colours;
}

// Merges colours that fall into the same small Oklab cube, so that the
// clustering works on as many points as the picture has perceptibly
// different colours, not as many as it has sRGB cells.
std::vector<WeightedColour> merge_close_colours(const std::vector<WeightedColour>& colours)
{
    const auto cell_of = [](float value) { return static_cast<std::int64_t>(std::floor(value / OKLAB_CELL)); };
    std::unordered_map<std::int64_t, std::size_t> cell_index;
    std::vector<WeightedColour> merged;
    for (const WeightedColour& colour : colours) {
        const std::int64_t key = (cell_of(colour.colour.l) * 1024 + cell_of(colour.colour.a) + 512) * 1024 +
                                 cell_of(colour.colour.b) + 512;
        const auto [found, added] = cell_index.try_emplace(key, merged.size());
        if (added) merged.push_back({{0, 0, 0}, 0});
        WeightedColour& sum = merged[found->second];
        sum.colour.l += static_cast<float>(colour.weight * colour.colour.l);
        sum.colour.a += static_cast<float>(colour.weight * colour.colour.a);
        sum.colour.b += static_cast<float>(colour.weight * colour.colour.b);
        sum.weight += colour.weight;
    }
    for (WeightedColour& sum : merged) {
        const auto scale = static_cast<float>(sum.weight);
        sum.colour = {sum.colour.l / scale, sum.colour.a / scale, sum.colour.b / scale};
    }
    return merged;
}

std::size_t nearest_cluster(const Oklab& colour, const std::vector<Cluster>& clusters)
{
    std::size_t nearest = 0;
    float best = std::numeric_limits<float>::max();
    for (std::size_t index = 0; index < clusters.size(); ++index) {
        const float distance = squared_distance(colour, clusters[index].centre);
        if (distance < best) {
            best = distance;
            nearest = index;
        }
    }
    return nearest;
}

// k-means++: the heaviest colour first, then each further centre drawn with
// probability proportional to its weight times its squared distance from
// the centres chosen so far.
std::vector<Cluster> seed_clusters(const std::vector<WeightedColour>& colours, std::size_t count)
{
    std::mt19937 generator(SEED);
    std::vector<Cluster> clusters;
    const auto heaviest = std::ranges::max_element(colours, {}, &WeightedColour::weight);
    clusters.push_back({heaviest->colour, 0});
    std::vector<float> nearest(colours.size(), std::numeric_limits<float>::max());
    std::vector<double> score(colours.size());
    while (clusters.size() < count) {
        for (std::size_t index = 0; index < colours.size(); ++index) {
            nearest[index] = std::min(
                nearest[index], squared_distance(colours[index].colour, clusters.back().centre));
            score[index] = colours[index].weight * nearest[index];
        }
        std::discrete_distribution<std::size_t> pick(score.begin(), score.end());
        clusters.push_back({colours[pick(generator)].colour, 0});
    }
    return clusters;
}

// Lloyd's iterations until no colour changes its cluster.
void refine_clusters(const std::vector<WeightedColour>& colours, std::vector<Cluster>& clusters)
{
    std::vector<std::size_t> assignment(colours.size(), clusters.size());
    for (int iteration = 0; iteration < MAX_ITERATIONS; ++iteration) {
        bool changed = false;
        for (std::size_t index = 0; index < colours.size(); ++index) {
            const std::size_t nearest = nearest_cluster(colours[index].colour, clusters);
            changed |= nearest != assignment[index];
            assignment[index] = nearest;
        }
        if (!changed) break;
        std::vector<WeightedColour> sums(clusters.size());
        for (std::size_t index = 0; index < colours.size(); ++index) {
            WeightedColour& sum = sums[assignment[index]];
            const WeightedColour& colour = colours[index];
            sum.colour.l += static_cast<float>(colour.weight * colour.colour.l);
            sum.colour.a += static_cast<float>(colour.weight * colour.colour.a);
            sum.colour.b += static_cast<float>(colour.weight * colour.colour.b);
            sum.weight += colour.weight;
        }
        for (std::size_t index = 0; index < clusters.size(); ++index) {
            const WeightedColour& sum = sums[index];
            if (sum.weight == 0) {
                clusters[index].weight = 0;  // keeps its place; may win colours later
                continue;
            }
            const auto scale = static_cast<float>(sum.weight);
            clusters[index] = {{sum.colour.l / scale, sum.colour.a / scale, sum.colour.b / scale},
                               sum.weight};
        }
    }
}

std::vector<Cluster> cluster_colours(const std::vector<WeightedColour>& colours,
                                     std::size_t count)
{
    if (colours.size() <= count) {
        std::vector<Cluster> clusters;
        for (const WeightedColour& colour : colours) {
            clusters.push_back({colour.colour, colour.weight});
        }
        return clusters;
    }
    std::vector<Cluster> clusters = seed_clusters(colours, count);
    refine_clusters(colours, clusters);
    return clusters;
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
    std::vector<Cluster> clusters = cluster_colours(points, static_cast<std::size_t>(colour_count));
    std::ranges::stable_sort(clusters, std::greater{}, &Cluster::weight);

    std::vector<Rgb> colours;
    for (const Cluster& cluster : clusters) {
        const Rgb colour = srgb_from_oklab(cluster.centre);
        if (cluster.weight > 0 && std::ranges::find(colours, colour) == colours.end()) {
            colours.push_back(colour);
        }
    }
    return colours;
}

}  // namespace quillory
