#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "palette/colour_clustering.h"

namespace quillory {
namespace {

// A tight crowd of `count` colours around `centre` (grey: only L varies), each of `weight`.
std::vector<WeightedColour> crowd(float centre, int count, double weight)
{
    std::vector<WeightedColour> colours;
    for (int index = 0; index < count; ++index) {
        colours.push_back(
            {{centre + 0.002f * static_cast<float>(index - count / 2), 0, 0}, weight});
    }
    return colours;
}

std::vector<float> lightness_of(const std::vector<WeightedColour>& clusters)
{
    std::vector<float> lightness;
    for (const WeightedColour& cluster : clusters) lightness.push_back(cluster.colour.l);
    std::ranges::sort(lightness);
    return lightness;
}

TEST(ColourClustering, MovesOneOfTwoCentresInOneCrowdToACrowdLeftWithout)
{
    std::vector<WeightedColour> colours = crowd(0.2f, 9, 3);
    for (const WeightedColour& colour : crowd(0.6f, 9, 1)) colours.push_back(colour);
    for (const WeightedColour& colour : crowd(0.9f, 9, 1)) colours.push_back(colour);
    // Lloyd's rounds alone keep this: the first crowd split in two and
    // one centre halfway between the other two crowds.
    const std::vector<Oklab> centres{{0.19f, 0, 0}, {0.21f, 0, 0}, {0.75f, 0, 0}};

    const std::vector<float> lightness = lightness_of(refine_centres(colours, centres));

    ASSERT_EQ(lightness.size(), 3u);
    EXPECT_NEAR(lightness[0], 0.2f, 0.005f);
    EXPECT_NEAR(lightness[1], 0.6f, 0.005f);
    EXPECT_NEAR(lightness[2], 0.9f, 0.005f);
}

// Whatever the bounds skipped, each centre's weight must be that of the
// colours truly nearest to it.
TEST(ColourClustering, EachCentreWeighsWhatIsNearestToIt)
{
    std::mt19937 generator(7);
    std::uniform_real_distribution<float> lightness(0, 1);
    std::uniform_real_distribution<float> hue(-0.2f, 0.2f);
    std::uniform_real_distribution<double> weight(1, 100);
    std::vector<WeightedColour> colours(3000);
    for (WeightedColour& colour : colours) {
        colour = {{lightness(generator), hue(generator), hue(generator)}, weight(generator)};
    }

    const std::vector<WeightedColour> clusters = cluster_colours(colours, 50);

    ASSERT_EQ(clusters.size(), 50u);
    std::vector<double> nearest_weight(clusters.size());
    for (const WeightedColour& colour : colours) {
        const auto nearest =
            std::ranges::min_element(clusters, {}, [&](const WeightedColour& cluster) {
                return squared_distance(colour.colour, cluster.colour);
            });
        nearest_weight[static_cast<std::size_t>(nearest - clusters.begin())] += colour.weight;
    }
    for (std::size_t index = 0; index < clusters.size(); ++index) {
        EXPECT_NEAR(clusters[index].weight, nearest_weight[index], 1e-6) << "centre " << index;
    }
}

TEST(ColourClustering, NoMoreColoursThanAskedForComeBackAsTheyAre)
{
    const std::vector<WeightedColour> colours{{{0.3f, 0.1f, 0}, 5}, {{0.7f, 0, -0.1f}, 2}};
    const std::vector<WeightedColour> clusters = cluster_colours(colours, 2);
    ASSERT_EQ(clusters.size(), 2u);
    for (std::size_t index = 0; index < colours.size(); ++index) {
        EXPECT_EQ(squared_distance(clusters[index].colour, colours[index].colour), 0);
        EXPECT_EQ(clusters[index].weight, colours[index].weight);
    }
}

TEST(ColourClustering, NothingToClusterOrNoCentresGiveNoWeight)
{
    EXPECT_TRUE(refine_centres(crowd(0.5f, 3, 1), {}).empty());
    const std::vector<WeightedColour> clusters =
        refine_centres({}, std::vector<Oklab>{{0.5f, 0, 0}});
    ASSERT_EQ(clusters.size(), 1u);
    EXPECT_EQ(clusters[0].weight, 0);
}

}  // namespace
}  // namespace quillory
