#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "palette/oklab.h"

namespace quillory {

// Similar colours gathered together: their mean colour and how much of the
// picture (in opaque pixels) they cover.
struct WeightedColour {
    Oklab colour;
    double weight = 0;
};

// Gathers colours by weight; mean() is their weighted mean colour.
class WeightedMean {
public:
    void add(const WeightedColour& colour) { add_weighted(weighted(colour), colour.weight); }

    // What add() sums of a colour: each component times the weight.
    [[nodiscard]] static Oklab weighted(const WeightedColour& colour)
    {
        return {static_cast<float>(colour.weight * colour.colour.l),
                static_cast<float>(colour.weight * colour.colour.a),
                static_cast<float>(colour.weight * colour.colour.b)};
    }

    // add() of a colour whose weighted() components are already known.
    void add_weighted(const Oklab& weighted_colour, double weight)
    {
        sum_.l += weighted_colour.l;
        sum_.a += weighted_colour.a;
        sum_.b += weighted_colour.b;
        weight_ += weight;
    }

    [[nodiscard]] double weight() const { return weight_; }

    // Only for a weight above zero.
    [[nodiscard]] Oklab mean() const
    {
        const auto scale = static_cast<float>(weight_);
        return {sum_.l / scale, sum_.a / scale, sum_.b / scale};
    }

private:
    Oklab sum_;
    double weight_ = 0;
};

// Whether a clustering may hand half of its work to a second thread, which
// it does only when the work is large enough to be worth one. Either way the
// result is the same.
enum class ClusteringThreads { ONE, UP_TO_TWO };

// At most `count` colours that stand for `colours` (which must be distinct),
// each a noticeable difference from the others:
// a weighted k-means in Oklab seeded by k-means++ with a fixed seed, then
// refine_centres. Fewer than `count` colours come back as they are. Each
// result's weight is that of the colours nearest to it; a centre that no
// colour is nearest to comes back with weight 0. The same input always gives
// the same result.
[[nodiscard]] std::vector<WeightedColour> cluster_colours(
    std::span<const WeightedColour> colours, std::size_t count,
    ClusteringThreads threads = ClusteringThreads::UP_TO_TWO);

// Lloyd's rounds from `centres` until no colour changes its centre (at most
// ten), then swaps: a centre of a crowded pair moves to the colour that is
// covered worst, and keeps the move when the palette then covers `colours`
// better or spreads wider. Then each centre moves towards its colours'
// median (the palette is judged by its mean distance from the picture's
// colours), and centres closer than a just noticeable difference (0.02) are
// pushed apart; of those that stay that close only the heaviest is kept, so
// a nearly one-coloured picture gets fewer, truly distinct colours. Results
// as for cluster_colours, one per centre kept.
[[nodiscard]] std::vector<WeightedColour> refine_centres(
    std::span<const WeightedColour> colours, std::span<const Oklab> centres,
    ClusteringThreads threads = ClusteringThreads::UP_TO_TWO);

}  // namespace quillory
