#include "palette/colour_clustering.h"

#include "base/helper_thread.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numeric>
#include <optional>
#include <random>
#include <utility>

namespace quillory {
namespace {

constexpr std::uint32_t SEED = 0x51ab'c01d;  // fixed: the same photo, the same palette
constexpr int SETTLING_ROUNDS = 10;
constexpr int ROUNDS_AFTER_A_SWAP = 3;
constexpr int MAX_SWAPS = 30;
// Each failed swap tries the next closest pair; this many in a row end the search.
constexpr std::size_t MAX_FAILED_SWAPS_IN_A_ROW = 8;
// A swap is kept when it lowers coverage - SPREAD_WORTH * spread: coverage is
// the mean distance of the picture's colours to their nearest centre, spread
// the distance below which the closest tenth of the pairs of centres lie.
constexpr double SPREAD_WORTH = 0.6;
// After a swap one centre jumps far and a few follow; measuring every colour
// against the few that moved farthest keeps the others' bounds tight.
constexpr std::size_t MEASURED_MOVERS = 3;
// A colour this close to its centre counts as this far in a median step,
// so that a colour on the centre does not take all the weight.
constexpr float MEDIAN_DISTANCE_FLOOR = 1e-4f;
// Median steps once the centres have settled on their means.
constexpr int MEDIAN_ROUNDS = 8;
// About the smallest difference of colour a person notices, in Oklab.
constexpr float JUST_NOTICEABLE = 0.02f;
// Joins of indistinct centres, each followed by settling, at most.
constexpr int JOINS = 4;
// Below this many distances a round (about 0.1 ms), a thread costs more than it saves.
constexpr std::size_t WORTH_A_THREAD = 50'000;

// The colours being clustered, an array for each component: the loops over
// every colour then measure four colours at once.
struct ColourColumns {
    explicit ColourColumns(std::span<const WeightedColour> colours)
    {
        for (std::vector<float>* column : {&l, &a, &b}) column->reserve(colours.size());
        weight.reserve(colours.size());
        weighted.reserve(colours.size());
        for (const WeightedColour& colour : colours) {
            l.push_back(colour.colour.l);
            a.push_back(colour.colour.a);
            b.push_back(colour.colour.b);
            weight.push_back(colour.weight);
            weighted.push_back(WeightedMean::weighted(colour));
        }
    }

    [[nodiscard]] std::size_t size() const { return weight.size(); }
    [[nodiscard]] bool empty() const { return weight.empty(); }
    [[nodiscard]] Oklab colour(std::size_t index) const { return {l[index], a[index], b[index]}; }

    std::vector<float> l, a, b;
    std::vector<double> weight;
    // What a mean's WeightedMean adds of each colour, the same every round.
    std::vector<Oklab> weighted;
};

// Colours measured against every centre: each one's nearest centre (the
// first of equally near ones) and its distances to that and to the second
// nearest, as comparing the centres one by one for each colour finds them.
// It compares one centre with all the colours at a time, four colours at once.
class NearestCentres {
public:
    // Measures the colours at `which` in `colours`.
    void measure(const ColourColumns& colours, std::span<const std::size_t> which,
                 std::span<const Oklab> centres)
    {
        const std::size_t count = which.size();
        l_.resize(count);
        a_.resize(count);
        b_.resize(count);
        for (std::size_t measured = 0; measured < count; ++measured) {
            l_[measured] = colours.l[which[measured]];
            a_[measured] = colours.a[which[measured]];
            b_[measured] = colours.b[which[measured]];
        }
        nearest_.assign(count, 0);
        nearest_distance_.assign(count, std::numeric_limits<float>::max());
        second_distance_.assign(count, std::numeric_limits<float>::max());
        for (std::size_t centre = 0; centre < centres.size(); ++centre) {
            compare_with(centres[centre], static_cast<std::uint32_t>(centre));
        }
        for (float& distance : nearest_distance_) distance = std::sqrt(distance);
        for (float& distance : second_distance_) distance = std::sqrt(distance);
    }

    // After measure(): for each colour measured its nearest centre and distances.
    [[nodiscard]] std::span<const std::uint32_t> nearest() const { return nearest_; }
    [[nodiscard]] std::span<const float> nearest_distance() const { return nearest_distance_; }
    [[nodiscard]] std::span<const float> second_distance() const { return second_distance_; }

private:
    // Compares every colour with one centre; the distances stay squared
    // until measure() ends.
    void compare_with(const Oklab centre_colour, std::uint32_t centre)
    {
        const float* const l = l_.data();
        const float* const a = a_.data();
        const float* const b = b_.data();
        float* const nearest_squared = nearest_distance_.data();
        float* const second_squared = second_distance_.data();
        std::uint32_t* const nearest = nearest_.data();
        for (std::size_t index = 0; index < l_.size(); ++index) {
            const float squared = squared_distance({l[index], a[index], b[index]}, centre_colour);
            // Read and written whatever the comparison, so the loop needs no branch.
            const float nearest_so_far = nearest_squared[index];
            const float second_so_far = second_squared[index];
            const bool nearer = squared < nearest_so_far;
            second_squared[index] = nearer                     ? nearest_so_far
                                    : squared >= second_so_far ? second_so_far
                                                               : squared;
            nearest_squared[index] = nearer ? squared : nearest_so_far;
            nearest[index] = nearer ? centre : nearest[index];
        }
    }

    std::vector<float> l_, a_, b_;
    std::vector<std::uint32_t> nearest_;
    std::vector<float> nearest_distance_, second_distance_;
};

// Working memory of a clustering, which a copy starts without: what it held
// is never read again.
struct ScratchMemory {
    ScratchMemory() = default;
    ScratchMemory(const ScratchMemory&) {}
    ScratchMemory& operator=(const ScratchMemory&) { return *this; }

    NearestCentres remeasured;
    // Colours picked out to measure, and the bound each must stay within.
    std::vector<std::size_t> listed;
    std::vector<float> bound;
    // Each colour's own centre, and the distance between them.
    std::vector<float> centre_l, centre_a, centre_b, distance;
};

// Weighted colours, centres, and which centre each colour is nearest to.
// Each colour keeps an upper bound on the distance to its centre and a lower
// bound on the distance to every other centre (Hamerly's bounds); a colour
// is measured against all centres only when the bounds no longer prove that
// its centre is still the nearest.

enum class CentreKind { MEAN, MEDIAN };

class Clustering {
public:
    Clustering(const ColourColumns& colours, std::span<const Oklab> centres)
        : colours_(&colours),
          centres_(centres.begin(), centres.end()),
          nearest_(colours.size()),
          upper_(colours.size()),
          lower_(colours.size())
    {
        std::vector<std::size_t>& listed = scratch_.listed;
        listed.resize(colours.size());
        std::iota(listed.begin(), listed.end(), std::size_t{0});
        assign_to_nearest(listed);
    }

    [[nodiscard]] std::size_t size() const { return centres_.size(); }

    // How many colour-to-centre distances a round measures at the most.
    [[nodiscard]] std::size_t distances_per_round() const { return colours_->size() * size(); }

    // Rounds until no centre moves, at most `max_rounds`, each centre put on
    // its colours' mean (Lloyd's rounds) or their median; afterwards every
    // colour's distance to its centre is exact.
    void settle(int max_rounds, CentreKind kind = CentreKind::MEAN)
    {
        for (int round = 0; round < max_rounds; ++round) {
            const std::vector<float> moves = move_centres(kind);
            if (std::ranges::all_of(moves, [](float move) { return move == 0; })) break;
            reassign_after(moves);
        }
        const std::span<const float> distances = distances_to_own_centres();
        std::ranges::copy(distances, upper_.begin());
    }

    // Moves one centre elsewhere and reassigns the colours it concerns.
    void move_centre(std::size_t centre, const Oklab& colour)
    {
        std::vector<float> moves(size());
        moves[centre] = std::sqrt(squared_distance(centres_[centre], colour));
        centres_[centre] = colour;
        reassign_after(moves);
    }

    // Lower is better; see SPREAD_WORTH. Needs exact distances (after settle).
    [[nodiscard]] double score() const { return coverage() - SPREAD_WORTH * spread(); }

    // The two centres of the pair that is `rank`-th closest (0: the closest).
    [[nodiscard]] std::pair<std::size_t, std::size_t> closest_pair(std::size_t rank) const
    {
        std::vector<std::pair<float, std::pair<std::size_t, std::size_t>>> pairs;
        pairs.reserve(pair_count());
        for_each_pair([&](std::size_t first, std::size_t second, float squared) {
            pairs.push_back({squared, {first, second}});
        });
        const auto nth = pairs.begin() + static_cast<std::ptrdiff_t>(rank);
        std::ranges::nth_element(pairs, nth);
        return nth->second;
    }

    // The colour that adds most to the coverage: weight times distance,
    // among those at least `farther_than` from their centre (if any is).
    [[nodiscard]] std::optional<Oklab> worst_covered_colour(float farther_than = 0) const
    {
        std::optional<std::size_t> worst;
        double worst_share = -1;
        for (std::size_t index = 0; index < colours_->size(); ++index) {
            const double share = colours_->weight[index] * upper_[index];
            if (upper_[index] >= farther_than && share > worst_share) {
                worst_share = share;
                worst = index;
            }
        }
        if (!worst) return std::nullopt;
        return colours_->colour(*worst);
    }

    // Adds a centre at `colour`; the colours nearer to it than to their
    // own centre move to it. Keeps the distances exact when they were.
    void add_centre(const Oklab& colour)
    {
        centres_.push_back(colour);
        std::vector<std::size_t>& listed = scratch_.listed;
        listed.clear();
        for (std::size_t index = 0; index < colours_->size(); ++index) {
            const float distance = distance_to(index, centres_.size() - 1);
            if (distance < upper_[index]) {
                listed.push_back(index);
            } else {
                lower_[index] = std::min(lower_[index], distance);
            }
        }
        assign_to_nearest(listed);
    }

    [[nodiscard]] std::vector<WeightedColour> result() const
    {
        std::vector<WeightedColour> clusters(size());
        for (std::size_t centre = 0; centre < size(); ++centre)
            clusters[centre].colour = centres_[centre];
        for (std::size_t index = 0; index < colours_->size(); ++index) {
            clusters[nearest_[index]].weight += colours_->weight[index];
        }
        return clusters;
    }

private:
    [[nodiscard]] std::size_t pair_count() const { return size() * (size() - 1) / 2; }

    // Calls visit(first, second, squared distance) for each pair of centres.
    template <typename Visit>
    void for_each_pair(Visit visit) const
    {
        for (std::size_t first = 0; first < size(); ++first) {
            for (std::size_t second = first + 1; second < size(); ++second) {
                visit(first, second, squared_distance(centres_[first], centres_[second]));
            }
        }
    }

    [[nodiscard]] float distance_to(std::size_t index, std::size_t centre) const
    {
        return std::sqrt(squared_distance(colours_->colour(index), centres_[centre]));
    }

    // Measures the colours at `which` against every centre: their nearest
    // and their bounds exact.
    void assign_to_nearest(std::span<const std::size_t> which)
    {
        NearestCentres& remeasured = scratch_.remeasured;
        remeasured.measure(*colours_, which, centres_);
        for (std::size_t measured = 0; measured < which.size(); ++measured) {
            const std::size_t index = which[measured];
            nearest_[index] = remeasured.nearest()[measured];
            upper_[index] = remeasured.nearest_distance()[measured];
            lower_[index] = remeasured.second_distance()[measured];
        }
    }

    // Widens the bounds by how far the centres moved, and measures anew
    // only the colours whose bounds no longer prove their centre nearest.
    void reassign_after(const std::vector<float>& moves)
    {
        // The few centres that moved farthest are measured exactly; for the
        // others each lower bound shrinks by the farthest any of them moved.
        std::vector<std::size_t> by_move(size());
        std::iota(by_move.begin(), by_move.end(), std::size_t{0});
        const std::size_t measured = std::min(MEASURED_MOVERS, size());
        const std::size_t ranked = std::min(measured + 1, size());  // and the farthest of the rest
        std::ranges::partial_sort(by_move, by_move.begin() + static_cast<std::ptrdiff_t>(ranked),
                                  std::greater{},
                                  [&](std::size_t centre) { return moves[centre]; });
        const float farthest_unmeasured = measured < size() ? moves[by_move[measured]] : 0.0f;
        for (float& lower : lower_) lower -= farthest_unmeasured;
        for (std::size_t mover = 0; mover < measured; ++mover) bound_by(by_move[mover]);

        const std::vector<float> half_gaps = half_gap_to_nearest_centre();
        // Two sieves, the bounds and then the exact distance to the colour's
        // own centre, list the colours to measure anew; a colour is listed
        // each time and counted only if it stays, so that no branch guesses.
        const std::size_t count = colours_->size();
        std::vector<std::size_t>& listed = scratch_.listed;
        std::vector<float>& bound = scratch_.bound;
        listed.resize(count);
        bound.resize(count);
        std::size_t doubtful = 0;
        for (std::size_t index = 0; index < count; ++index) {
            const std::size_t centre = nearest_[index];
            upper_[index] += moves[centre];
            bound[index] = std::max(lower_[index], half_gaps[centre]);
            listed[doubtful] = index;
            doubtful += !(upper_[index] <= bound[index]);
        }
        std::size_t remeasured = 0;
        for (std::size_t doubt = 0; doubt < doubtful; ++doubt) {
            const std::size_t index = listed[doubt];
            upper_[index] = distance_to(index, nearest_[index]);
            listed[remeasured] = index;
            remeasured += upper_[index] > bound[index];
        }
        assign_to_nearest({listed.data(), remeasured});
    }

    // Lowers the bound on each colour's distance to the centres it is not
    // nearest to, to its distance from `mover` if that is one of them.
    void bound_by(std::size_t mover)
    {
        const Oklab centre = centres_[mover];
        const auto mover_index = static_cast<std::uint32_t>(mover);
        const float* const l = colours_->l.data();
        const float* const a = colours_->a.data();
        const float* const b = colours_->b.data();
        const std::uint32_t* const nearest = nearest_.data();
        float* const lower = lower_.data();
        for (std::size_t index = 0; index < colours_->size(); ++index) {
            const float distance =
                std::sqrt(squared_distance({l[index], a[index], b[index]}, centre));
            const float lowered = std::min(lower[index], distance);
            lower[index] = nearest[index] != mover_index ? lowered : lower[index];
        }
    }

    // Half the distance from each centre to its nearest other centre: a
    // colour closer than that to its centre cannot be nearer to another.
    [[nodiscard]] std::vector<float> half_gap_to_nearest_centre() const
    {
        const std::size_t count = size();
        std::vector<float> columns(3 * count);
        float* const l = columns.data();
        float* const a = l + count;
        float* const b = a + count;
        for (std::size_t centre = 0; centre < count; ++centre) {
            l[centre] = centres_[centre].l;
            a[centre] = centres_[centre].a;
            b[centre] = centres_[centre].b;
        }
        // Each centre against all others, not each pair once, so that the
        // loops need no branch; a distance measured either way round is the
        // same to the bit, and the least of them is the same in any order.
        std::vector<float> gaps(count, std::numeric_limits<float>::max());
        float* const gap = gaps.data();
        const auto lower_gaps = [&](const Oklab& centre, std::size_t begin, std::size_t end) {
            for (std::size_t other = begin; other < end; ++other) {
                gap[other] =
                    std::min(gap[other], squared_distance(centre, {l[other], a[other], b[other]}));
            }
        };
        for (std::size_t centre = 0; centre < count; ++centre) {
            lower_gaps(centres_[centre], 0, centre);
            lower_gaps(centres_[centre], centre + 1, count);
        }
        for (float& half_gap : gaps) half_gap = std::sqrt(half_gap) / 2;
        return gaps;
    }

    // Each colour's distance to its centre, as distance_to measures it, in
    // the scratch memory until the next call.
    std::span<const float> distances_to_own_centres()
    {
        const std::size_t count = colours_->size();
        ScratchMemory& scratch = scratch_;
        scratch.centre_l.resize(count);
        scratch.centre_a.resize(count);
        scratch.centre_b.resize(count);
        scratch.distance.resize(count);
        for (std::size_t index = 0; index < count; ++index) {
            const Oklab& centre = centres_[nearest_[index]];
            scratch.centre_l[index] = centre.l;
            scratch.centre_a[index] = centre.a;
            scratch.centre_b[index] = centre.b;
        }
        const float* const l = colours_->l.data();
        const float* const a = colours_->a.data();
        const float* const b = colours_->b.data();
        const float* const centre_l = scratch.centre_l.data();
        const float* const centre_a = scratch.centre_a.data();
        const float* const centre_b = scratch.centre_b.data();
        float* const distance = scratch.distance.data();
        for (std::size_t index = 0; index < count; ++index) {
            distance[index] =
                std::sqrt(squared_distance({l[index], a[index], b[index]},
                                           {centre_l[index], centre_a[index], centre_b[index]}));
        }
        return scratch.distance;
    }

    // Moves each centre to the mean of its colours (Lloyd's round) or one
    // Weiszfeld step towards their geometric median: the mean with each
    // colour weighted by its inverse distance from the centre. The median,
    // not the mean, is the point nearest on average to its colours, which is
    // what the palette's coverage measures. Returns how far each centre
    // moved. A centre that no colour is nearest to keeps its place; it may
    // win colours later.
    std::vector<float> move_centres(CentreKind kind)
    {
        std::vector<WeightedMean> members(size());
        if (kind == CentreKind::MEAN) {
            for (std::size_t index = 0; index < colours_->size(); ++index) {
                members[nearest_[index]].add_weighted(colours_->weighted[index],
                                                      colours_->weight[index]);
            }
        } else {
            const std::span<const float> distances = distances_to_own_centres();
            for (std::size_t index = 0; index < colours_->size(); ++index) {
                const double weight =
                    colours_->weight[index] / std::max(distances[index], MEDIAN_DISTANCE_FLOOR);
                members[nearest_[index]].add({colours_->colour(index), weight});
            }
        }
        std::vector<float> moves(size());
        for (std::size_t centre = 0; centre < size(); ++centre) {
            if (members[centre].weight() == 0) continue;
            const Oklab moved = members[centre].mean();
            moves[centre] = std::sqrt(squared_distance(moved, centres_[centre]));
            centres_[centre] = moved;
        }
        return moves;
    }

    [[nodiscard]] double coverage() const
    {
        double distance = 0;
        double weight = 0;
        for (std::size_t index = 0; index < colours_->size(); ++index) {
            distance += colours_->weight[index] * upper_[index];
            weight += colours_->weight[index];
        }
        return weight > 0 ? distance / weight : 0;
    }

    [[nodiscard]] double spread() const
    {
        std::vector<float> distances;
        distances.reserve(pair_count());
        for_each_pair(
            [&](std::size_t, std::size_t, float squared) { distances.push_back(squared); });
        if (distances.empty()) return 0;
        const auto tenth = distances.begin() + static_cast<std::ptrdiff_t>(distances.size() / 10);
        std::ranges::nth_element(distances, tenth);
        return std::sqrt(*tenth);
    }

    const ColourColumns* colours_;
    std::vector<Oklab> centres_;
    std::vector<std::uint32_t> nearest_;
    std::vector<float> upper_;  // the colour's distance to its centre, or more
    std::vector<float> lower_;  // its distance to every other centre, or less
    ScratchMemory scratch_;
};

// k-means++: the heaviest colour first, then each further centre drawn with
// probability proportional to its weight times its squared distance from
// the centres chosen so far.
std::vector<Oklab> seed_centres(const ColourColumns& colours, std::size_t count)
{
    std::mt19937 generator(SEED);
    const auto heaviest = std::ranges::max_element(colours.weight) - colours.weight.begin();
    std::vector<Oklab> centres{colours.colour(static_cast<std::size_t>(heaviest))};
    std::vector<float> nearest(colours.size(), std::numeric_limits<float>::max());
    std::vector<double> score(colours.size());
    while (centres.size() < count) {
        const Oklab latest = centres.back();
        for (std::size_t index = 0; index < colours.size(); ++index) {
            nearest[index] =
                std::min(nearest[index], squared_distance(colours.colour(index), latest));
            score[index] = colours.weight[index] * nearest[index];
        }
        std::discrete_distribution<std::size_t> pick(score.begin(), score.end());
        centres.push_back(colours.colour(pick(generator)));
    }
    return centres;
}

// Makes `candidate` the clustering with `centre` moved to `target` and the
// centres settled again, in the candidate's memory; returns its score.
double try_swap(const Clustering& clustering, std::size_t centre, const Oklab& target,
                Clustering& candidate)
{
    candidate = clustering;
    candidate.move_centre(centre, target);
    candidate.settle(ROUNDS_AFTER_A_SWAP);
    return candidate.score();
}

// Lloyd's rounds settle where the seeds fell; two centres that settled in
// one crowd stay there. Moving one of them to where the picture is covered
// worst, and letting the others settle around it, often covers better and
// spreads wider at once.
void spread_crowded_centres(Clustering& clustering, HelperThread* helper)
{
    const std::size_t pairs = clustering.size() * (clustering.size() - 1) / 2;
    const std::size_t max_failures = std::min(MAX_FAILED_SWAPS_IN_A_ROW, pairs);
    double best = clustering.score();
    std::size_t failures = 0;
    Clustering tries[2] = {clustering, clustering};
    for (int swap = 0; swap < MAX_SWAPS && failures < max_failures; ++swap) {
        const auto [first, second] = clustering.closest_pair(failures);
        const Oklab target = *clustering.worst_covered_colour();
        // Either centre of the pair may be the one to move; the two tries are
        // independent, so the second runs on the helper meanwhile, if any.
        double scores[2];
        const auto try_first = [&, centre = first] {
            scores[0] = try_swap(clustering, centre, target, tries[0]);
        };
        const auto try_second = [&, centre = second] {
            scores[1] = try_swap(clustering, centre, target, tries[1]);
        };
        if (helper) {
            helper->run_both(try_first, try_second);
        } else {
            try_first();
            try_second();
        }
        Clustering* kept = nullptr;
        for (std::size_t candidate = 0; candidate < 2; ++candidate) {
            if (scores[candidate] < best) {
                best = scores[candidate];
                kept = &tries[candidate];
            }
        }
        if (kept) {
            std::swap(clustering, *kept);
            failures = 0;
        } else {
            ++failures;
        }
    }
}

// The heaviest centres, each at least JUST_NOTICEABLE from every heavier one
// kept: of colours a person cannot tell apart the palette keeps one.
std::vector<Oklab> distinct_centres(std::vector<WeightedColour> clusters)
{
    std::ranges::stable_sort(clusters, std::greater{}, &WeightedColour::weight);
    std::vector<Oklab> kept;
    for (const WeightedColour& cluster : clusters) {
        const bool distinct = std::ranges::all_of(kept, [&](const Oklab& centre) {
            return squared_distance(centre, cluster.colour) >= JUST_NOTICEABLE * JUST_NOTICEABLE;
        });
        if (distinct) kept.push_back(cluster.colour);
    }
    return kept;
}

// Gives the places of centres joined with others to the colours covered
// worst, as long as those lie a noticeable difference from their centre.
void fill_freed_places(Clustering& clustering, std::size_t count)
{
    while (clustering.size() < count) {
        const std::optional<Oklab> worst = clustering.worst_covered_colour(JUST_NOTICEABLE);
        if (!worst) return;
        clustering.add_centre(*worst);
        clustering.settle(ROUNDS_AFTER_A_SWAP, CentreKind::MEDIAN);
    }
}

std::vector<WeightedColour> refine(const ColourColumns& colours, std::span<const Oklab> centres,
                                   ClusteringThreads threads)
{
    if (centres.empty()) return {};
    // Started first, so that it is up by the time the swaps need it.
    std::optional<HelperThread> helper;
    if (threads == ClusteringThreads::UP_TO_TWO &&
        colours.size() * centres.size() >= WORTH_A_THREAD) {
        helper.emplace();
    }
    Clustering clustering(colours, centres);
    clustering.settle(SETTLING_ROUNDS);
    if (colours.empty()) return clustering.result();
    spread_crowded_centres(clustering, helper ? &*helper : nullptr);
    clustering.settle(MEDIAN_ROUNDS, CentreKind::MEDIAN);
    const std::size_t count = clustering.size();
    std::vector<Oklab> distinct = distinct_centres(clustering.result());
    // Settling after a join may bring two centres within the difference
    // again; a few more joins settle it.
    for (int join = 0; join < JOINS && distinct.size() < clustering.size(); ++join) {
        clustering = Clustering(colours, distinct);
        clustering.settle(MEDIAN_ROUNDS, CentreKind::MEDIAN);
        fill_freed_places(clustering, count);
        distinct = distinct_centres(clustering.result());
    }
    if (distinct.size() == clustering.size()) return clustering.result();
    return Clustering(colours, distinct).result();
}

}  // namespace

std::vector<WeightedColour> refine_centres(std::span<const WeightedColour> colours,
                                           std::span<const Oklab> centres,
                                           ClusteringThreads threads)
{
    return refine(ColourColumns(colours), centres, threads);
}

std::vector<WeightedColour> cluster_colours(std::span<const WeightedColour> colours,
                                            std::size_t count, ClusteringThreads threads)
{
    if (colours.size() <= count) return {colours.begin(), colours.end()};
    const ColourColumns columns(colours);
    return refine(columns, seed_centres(columns, count), threads);
}

}  // namespace quillory
