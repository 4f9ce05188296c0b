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

// Two crowds of colours with a centre on each: a person tells them apart
// at five hundredths in Oklab, not at one.
struct TwoCrowds {
    float apart;
    std::size_t centres_kept;
};

class CrowdsApart : public testing::TestWithParam<TwoCrowds> {};

TEST_P(CrowdsApart, AreJoinedOnlyWhenTooCloseToTellApart)
{
    const float apart = GetParam().apart;
    std::vector<WeightedColour> colours = crowd(0.5f, 3, 2);
    for (const WeightedColour& colour : crowd(0.5f + apart, 3, 1)) colours.push_back(colour);
    const std::vector<Oklab> centres{{0.5f, 0, 0}, {0.5f + apart, 0, 0}};

    const std::vector<WeightedColour> clusters = refine_centres(colours, centres);

    ASSERT_EQ(clusters.size(), GetParam().centres_kept);
    double weight = 0;
    for (const WeightedColour& cluster : clusters) weight += cluster.weight;
    EXPECT_DOUBLE_EQ(weight, 9) << "every colour still counts";
    if (clusters.size() == 1) {
        EXPECT_GT(clusters[0].colour.l, 0.495f);
        EXPECT_LT(clusters[0].colour.l, 0.5f + apart / 2) << "nearer the heavier crowd";
    }
}

INSTANTIATE_TEST_SUITE_P(Oklab, CrowdsApart,
                         testing::Values(TwoCrowds{0.01f, 1}, TwoCrowds{0.05f, 2}));

// A nearly one-coloured picture: greys within a tenth of lightness.
std::vector<WeightedColour> nearly_one_coloured()
{
    std::vector<WeightedColour> colours;
    for (int index = 0; index < 400; ++index) {
        const float step = static_cast<float>(index) / 400;
        colours.push_back({{0.45f + 0.1f * step, 0.01f * step, -0.01f * step}, 1.0 + index % 7});
    }
    return colours;
}

TEST(ColourClustering, NoTwoColoursOfAPaletteAreTooCloseToTellApart)
{
    const std::vector<WeightedColour> clusters = cluster_colours(nearly_one_coloured(), 50);

    EXPECT_LT(clusters.size(), 50u);
    EXPECT_GE(clusters.size(), 4u);
    for (std::size_t first = 0; first < clusters.size(); ++first) {
        for (std::size_t second = first + 1; second < clusters.size(); ++second) {
            EXPECT_GE(std::sqrt(squared_distance(clusters[first].colour, clusters[second].colour)),
                      0.02f);
        }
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

// Colours spread at random over the Oklab box a photo's colours fill,
// weighted as a photo's cells are: a few heavy, most light.
std::vector<WeightedColour> random_colours(int count, unsigned seed)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> lightness(0, 1);
    std::uniform_real_distribution<float> hue(-0.25f, 0.25f);
    std::exponential_distribution<double> weight(0.01);
    std::vector<WeightedColour> colours(static_cast<std::size_t>(count));
    for (WeightedColour& colour : colours) {
        colour = {{lightness(generator), hue(generator), hue(generator)}, 1 + weight(generator)};
    }
    return colours;
}

struct ThreadedClustering {
    int colours;
    std::size_t count;
    unsigned seed;
};

// Every cluster's colour and weight the same to the last bit, in the same order.
void expect_same_to_the_bit(const std::vector<WeightedColour>& clusters,
                            const std::vector<WeightedColour>& expected)
{
    ASSERT_EQ(clusters.size(), expected.size());
    for (std::size_t index = 0; index < expected.size(); ++index) {
        EXPECT_EQ(clusters[index].colour.l, expected[index].colour.l) << "cluster " << index;
        EXPECT_EQ(clusters[index].colour.a, expected[index].colour.a) << "cluster " << index;
        EXPECT_EQ(clusters[index].colour.b, expected[index].colour.b) << "cluster " << index;
        EXPECT_EQ(clusters[index].weight, expected[index].weight) << "cluster " << index;
    }
}

class ClusteringOnTwoThreads : public testing::TestWithParam<ThreadedClustering> {};

// The second thread makes one of each swap's two tries and nothing else, so
// the palette must be the very same bits as from one thread.
TEST_P(ClusteringOnTwoThreads, GivesTheSameClustersAsOneThread)
{
    const std::vector<WeightedColour> colours = random_colours(GetParam().colours, GetParam().seed);

    const std::vector<WeightedColour> alone =
        cluster_colours(colours, GetParam().count, ClusteringThreads::ONE);
    const std::vector<WeightedColour> shared =
        cluster_colours(colours, GetParam().count, ClusteringThreads::UP_TO_TWO);

    expect_same_to_the_bit(shared, alone);
}

// Each large enough for the second thread (a photo's 2,000 points and 50
// colours are), at the usual palette size and a small and a large one.
INSTANTIATE_TEST_SUITE_P(Photos, ClusteringOnTwoThreads,
                         testing::Values(ThreadedClustering{2200, 50, 1},
                                         ThreadedClustering{6000, 12, 2},
                                         ThreadedClustering{1500, 64, 3}));

// Colours on a lattice, all of one weight: many colours lie equally far
// from two centres, so ties decide where they go.
std::vector<WeightedColour> lattice_colours()
{
    std::vector<WeightedColour> colours;
    for (int l = 0; l < 4; ++l) {
        for (int a = 0; a < 4; ++a) {
            for (int b = 0; b < 4; ++b) {
                colours.push_back(
                    {{0.25f * static_cast<float>(l), 0.125f * static_cast<float>(a - 2),
                      0.125f * static_cast<float>(b - 2)},
                     1});
            }
        }
    }
    return colours;
}

// A crowd of heavy colours close together and a few light ones far off: the
// crowd's centres are joined, and their places go to the colours far off.
std::vector<WeightedColour> crowd_and_outliers(int crowd, int outliers, unsigned seed)
{
    std::mt19937 generator(seed);
    std::normal_distribution<float> near(0, 0.01f);
    std::uniform_real_distribution<float> far(-0.2f, 0.2f);
    std::vector<WeightedColour> colours;
    for (int index = 0; index < crowd; ++index) {
        colours.push_back({{0.5f + near(generator), near(generator), near(generator)}, 50});
    }
    for (int index = 0; index < outliers; ++index) {
        colours.push_back({{0.5f + far(generator), far(generator), far(generator)}, 1});
    }
    return colours;
}

struct PinnedClustering {
    const char* name;
    std::vector<WeightedColour> colours;
    std::size_t count;
    std::vector<WeightedColour> clusters;  // to the last bit, as the clustering first gave them
};

class ClusteringPinnedToTheBit : public testing::TestWithParam<PinnedClustering> {};

// A palette must not change by a bit when the clustering is made faster:
// the same photo gives the same colours in every version of the program.
TEST_P(ClusteringPinnedToTheBit, GivesTheSameClusters)
{
    const std::vector<WeightedColour> clusters =
        cluster_colours(GetParam().colours, GetParam().count, ClusteringThreads::ONE);

    const std::vector<WeightedColour>& pinned = GetParam().clusters;
    expect_same_to_the_bit(clusters, pinned);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, ClusteringPinnedToTheBit,
    testing::Values(
        PinnedClustering{
            "random",
            random_colours(400, 11),
            6,
            {{{0x1.b5443p-3f, 0x1.ad090ap-7f, -0x1.290932p-3f}, 0x1.fcc3530569622p+12},
             {{0x1.cce7ccp-1f, 0x1.8b6e22p-4f, 0x1.3ed4b2p-3f}, 0x1.165fbe402ad43p+12},
             {{0x1.15cep-1f, -0x1.53afccp-7f, 0x1.c71d7ap-4f}, 0x1.fbaeaaa992a5cp+12},
             {{0x1.7f6e2ep-3f, -0x1.e1c8f6p-6f, 0x1.6fa48ap-4f}, 0x1.c387d8f71c0d9p+12},
             {{0x1.ae82dep-1f, -0x1.d6d11cp-4f, -0x1.289f72p-5f}, 0x1.54ecff3739f37p+12},
             {{0x1.6abdfap-1f, 0x1.09c53ep-3f, -0x1.ee6fd4p-4f}, 0x1.2829d3fc83c9ap+12}}},
        PinnedClustering{"ties",
                         lattice_colours(),
                         5,
                         {{{0x1.6d49fp-4f, -0x1.9258ccp-3f, -0x1.e3df8p-4f}, 0x1.8p+3},
                          {{0x1.000002p-1f, -0x1.000002p-4f, -0x1p-4f}, 0x1p+4},
                          {{0x1.495b06p-3f, -0x1.c207eep-8f, 0x1.24b19ap-4f}, 0x1.8p+3},
                          {{0x1p-3f, 0x1p-4f, -0x1.8p-3f}, 0x1p+3},
                          {{0x1.8p-1f, -0x1.000002p-4f, -0x1p-4f}, 0x1p+4}}},
        // Centres joined again and again, and their places given to colours left far.
        PinnedClustering{"joins",
                         nearly_one_coloured(),
                         50,
                         {{{0x1.12fb2cp-1f, 0x1.1d51bp-7f, -0x1.1d51bp-7f}, 0x1.a2p+8},
                          {{0x1.d53d7p-2f, 0x1.b01ffep-11f, -0x1.b01ffep-11f}, 0x1.5p+8},
                          {{0x1.055c94p-1f, 0x1.8c4eeap-8f, -0x1.8c4eeap-8f}, 0x1.aep+8},
                          {{0x1.ef013ep-2f, 0x1.b5d28p-9f, -0x1.b5d28p-9f}, 0x1.9dp+8}}},
        PinnedClustering{"freed_places",
                         crowd_and_outliers(100, 5, 1),
                         8,
                         {{{0x1.fa1358p-2f, -0x1.229686p-9f, 0x1.17aaaap-8f}, 0x1.f4p+11},
                          {{0x1.031c94p-1f, -0x1.6d7078p-7f, -0x1.859294p-6f}, 0x1.2c8p+9},
                          {{0x1.0b8554p-1f, 0x1.468094p-8f, 0x1.30dce8p-6f}, 0x1.93p+8},
                          {{0x1.38ea2p-2f, -0x1.dfa71p-6f, -0x1.b3389ep-4f}, 0x1p+0}}}),
    [](const testing::TestParamInfo<PinnedClustering>& info) { return info.param.name; });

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
