#include "colour_extractor.h"

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

#include "oklab.h"

namespace quillory {
namespace {

// One histogram cell of similar colours: how much of the image it covers and
// the mean colour of its pixels.
struct WeightedColour {
    Oklab colour;
    double weight = 0;
};

struct Cluster {
    Oklab centre;
    double weight = 0;
};

constexpr int BITS_PER_CHANNEL = 5;
constexpr int MAX_ITERATIONS = 24;
constexpr std::uint32_t SEED = 0x51ab'c01d;  // fixed: the same photo, the same palette

// Gathers the opaque pixels into 5-bit-per-channel cells, keeping each cell's
// exact mean colour so that flat areas come back unchanged.
std::vector<WeightedColour> colour_histogram(const QImage& image)
{
    constexpr int cells = 1 << (3 * BITS_PER_CHANNEL);
    constexpr int shift = 8 - BITS_PER_CHANNEL;
    struct Sums {
        double weight = 0, red = 0, green = 0, blue = 0;
    };
    std::vector<Sums> sums(cells);
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar* pixel = rgba.constScanLine(y);
        for (int x = 0; x < rgba.width(); ++x, pixel += 4) {
            const double alpha = pixel[3];
            if (alpha == 0) continue;
            Sums& cell = sums[(pixel[0] >> shift) << (2 * BITS_PER_CHANNEL) |
                              (pixel[1] >> shift) << BITS_PER_CHANNEL | (pixel[2] >> shift)];
            cell.weight += alpha;
            cell.red += alpha * pixel[0];
            cell.green += alpha * pixel[1];
            cell.blue += alpha * pixel[2];
        }
    }
    std::vector<WeightedColour> histogram;
    for (const Sums& cell : sums) {
        if (cell.weight == 0) continue;
        histogram.push_back({oklab_from_srgb(static_cast<float>(cell.red / cell.weight),
                                             static_cast<float>(cell.green / cell.weight),
                                             static_cast<float>(cell.blue / cell.weight)),
                             cell.weight});
    }
    return histogram;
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

// k-means++: each further centre is drawn with probability proportional to
// its weight times its squared distance from the centres chosen so far.
std::vector<Cluster> seed_clusters(const std::vector<WeightedColour>& colours, std::size_t count)
{
    std::mt19937 generator(SEED);
    std::vector<double> score(colours.size());
    std::vector<Cluster> clusters;
    const auto heaviest = std::ranges::max_element(colours, {}, &WeightedColour::weight);
    clusters.push_back({heaviest->colour, 0});
    std::vector<float> nearest(colours.size(), std::numeric_limits<float>::max());
    while (clusters.size() < count) {
        for (std::size_t index = 0; index < colours.size(); ++index) {
            nearest[index] = std::min(nearest[index],
                                      squared_distance(colours[index].colour, clusters.back().centre));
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
        std::vector<Cluster> sums(clusters.size());
        for (std::size_t index = 0; index < colours.size(); ++index) {
            Cluster& sum = sums[assignment[index]];
            const WeightedColour& colour = colours[index];
            sum.centre.l += static_cast<float>(colour.weight * colour.colour.l);
            sum.centre.a += static_cast<float>(colour.weight * colour.colour.a);
            sum.centre.b += static_cast<float>(colour.weight * colour.colour.b);
            sum.weight += colour.weight;
        }
        for (std::size_t index = 0; index < clusters.size(); ++index) {
            const Cluster& sum = sums[index];
            const auto scale = static_cast<float>(sum.weight);
            clusters[index] = sum.weight == 0
                                  ? Cluster{clusters[index].centre, 0}
                                  : Cluster{{sum.centre.l / scale, sum.centre.a / scale,
                                             sum.centre.b / scale},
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
    std::vector<Cluster> clusters =
        cluster_colours(colour_histogram(image), static_cast<std::size_t>(colour_count));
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
