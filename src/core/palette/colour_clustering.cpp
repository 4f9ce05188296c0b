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

// Weighted colours, centres, and which centre each colour is nearest to.
// Each colour keeps an upper bound on the distance to its centre and a lower
// bound on the distance to every other centre (Hamerly's bounds); a colour
// is measured against all centres only when the bounds no longer prove that
// its centre is still the nearest.

enum class CentreKind { MEAN, MEDIAN };

class Clustering {
public:
    Clustering(std::span<const WeightedColour> colours, std::span<const Oklab> centres)
        : colours_(colours),
          centres_(centres.begin(), centres.end()),
          nearest_(colours.size()),
          upper_(colours.size()),
          lower_(colours.size())
    {
        for (std::size_t index = 0; index < colours_.size(); ++index) assign_to_nearest(index);
    }

    [[nodiscard]] std::size_t size() const { return centres_.size(); }

    // How many colour-to-centre distances a round measures at the most.
    [[nodiscard]] std::size_t distances_per_round() const { return colours_.size() * size(); }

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
        for (std::size_t index = 0; index < colours_.size(); ++index) {
            upper_[index] = distance_to(index, nearest_[index]);
        }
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
        for (std::size_t index = 0; index < colours_.size(); ++index) {
            const double share = colours_[index].weight * upper_[index];
            if (upper_[index] >= farther_than && share > worst_share) {
                worst_share = share;
                worst = index;
            }
        }
        if (!worst) return std::nullopt;
        return colours_[*worst].colour;
    }

    // Adds a centre at `colour`; the colours nearer to it than to their
    // own centre move to it. Keeps the distances exact when they were.
    void add_centre(const Oklab& colour)
    {
        centres_.push_back(colour);
        for (std::size_t index = 0; index < colours_.size(); ++index) {
            const float distance = distance_to(index, centres_.size() - 1);
            if (distance < upper_[index]) {
                assign_to_nearest(index);
            } else {
                lower_[index] = std::min(lower_[index], distance);
            }
        }
    }

    [[nodiscard]] std::vector<WeightedColour> result() const
    {
        std::vector<WeightedColour> clusters(size());
        for (std::size_t centre = 0; centre < size(); ++centre)
            clusters[centre].colour = centres_[centre];
        for (std::size_t index = 0; index < colours_.size(); ++index) {
            clusters[nearest_[index]].weight += colours_[index].weight;
        }
        return clusters;
    }

private:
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
        return std::sqrt(squared_distance(colours_[index].colour, centres_[centre]));
    }

    // Measures one colour against every centre: its nearest and the bounds exact.
    void assign_to_nearest(std::size_t index)
    {
        const Oklab& colour = colours_[index].colour;
        float nearest = std::numeric_limits<float>::max();
        float second = nearest;
        std::size_t nearest_centre = 0;
        for (std::size_t centre = 0; centre < size(); ++centre) {
            const float distance = squared_distance(colour, centres_[centre]);
            if (distance >= second) continue;
            if (distance < nearest) {
                second = nearest;
                nearest = distance;
                nearest_centre = centre;
            } else {
                second = distance;
            }
        }
        nearest_[index] = static_cast<std::uint32_t>(nearest_centre);
        upper_[index] = std::sqrt(nearest);
        lower_[index] = std::sqrt(second);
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
        const std::span<const std::size_t> movers(by_move.data(), measured);
        const float farthest_unmeasured = measured < size() ? moves[by_move[measured]] : 0.0f;
        const std::vector<float> half_gaps = half_gap_to_nearest_centre();
        for (std::size_t index = 0; index < colours_.size(); ++index) {
            const std::size_t centre = nearest_[index];
            upper_[index] += moves[centre];
            lower_[index] -= farthest_unmeasured;
            for (const std::size_t mover : movers) {
                if (mover != centre)
                    lower_[index] = std::min(lower_[index], distance_to(index, mover));
            }
            const float bound = std::max(lower_[index], half_gaps[centre]);
            if (upper_[index] <= bound) continue;
            upper_[index] = distance_to(index, centre);
            if (upper_[index] > bound) assign_to_nearest(index);
        }
    }

    // Half the distance from each centre to its nearest other centre: a
    // colour closer than that to its centre cannot be nearer to another.
    [[nodiscard]] std::vector<float> half_gap_to_nearest_centre() const
    {
        std::vector<float> gaps(size(), std::numeric_limits<float>::max());
        for_each_pair([&](std::size_t first, std::size_t second, float squared) {
            gaps[first] = std::min(gaps[first], squared);
            gaps[second] = std::min(gaps[second], squared);
        });
        for (float& gap : gaps) gap = std::sqrt(gap) / 2;
        return gaps;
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
        for (std::size_t index = 0; index < colours_.size(); ++index) {
            WeightedColour member = colours_[index];
            if (kind == CentreKind::MEDIAN) {
                member.weight /=
                    std::max(distance_to(index, nearest_[index]), MEDIAN_DISTANCE_FLOOR);
            }
            members[nearest_[index]].add(member);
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
        for (std::size_t index = 0; index < colours_.size(); ++index) {
            distance += colours_[index].weight * upper_[index];
            weight += colours_[index].weight;
        }
        return weight > 0 ? distance / weight : 0;
    }

    [[nodiscard]] double spread() const
    {
        std::vector<float> distances;
        for_each_pair(
            [&](std::size_t, std::size_t, float squared) { distances.push_back(squared); });
        if (distances.empty()) return 0;
        const auto tenth = distances.begin() + static_cast<std::ptrdiff_t>(distances.size() / 10);
        std::ranges::nth_element(distances, tenth);
        return std::sqrt(*tenth);
    }

    std::span<const WeightedColour> colours_;
    std::vector<Oklab> centres_;
    std::vector<std::uint32_t> nearest_;
    std::vector<float> upper_;  // the colour's distance to its centre, or more
    std::vector<float> lower_;  // its distance to every other centre, or less
};

// k-means++: the heaviest colour first, then each further centre drawn with
// probability proportional to its weight times its squared distance from
// the centres chosen so far.
std::vector<Oklab> seed_centres(std::span<const WeightedColour> colours, std::size_t count)
{
    std::mt19937 generator(SEED);
    std::vector<Oklab> centres{
        std::ranges::max_element(colours, {}, &WeightedColour::weight)->colour};
    std::vector<float> nearest(colours.size(), std::numeric_limits<float>::max());
    std::vector<double> score(colours.size());
    while (centres.size() < count) {
        for (std::size_t index = 0; index < colours.size(); ++index) {
            nearest[index] =
                std::min(nearest[index], squared_distance(colours[index].colour, centres.back()));
            score[index] = colours[index].weight * nearest[index];
        }
        std::discrete_distribution<std::size_t> pick(score.begin(), score.end());
        centres.push_back(colours[pick(generator)].colour);
    }
    return centres;
}

// The clustering with `centre` moved to `target` and the centres settled again.
Clustering swapped(const Clustering& clustering, std::size_t centre, const Oklab& target)
{
    Clustering candidate = clustering;
    candidate.move_centre(centre, target);
    candidate.settle(ROUNDS_AFTER_A_SWAP);
    return candidate;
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
    for (int swap = 0; swap < MAX_SWAPS && failures < max_failures; ++swap) {
        const auto [first, second] = clustering.closest_pair(failures);
        const Oklab target = *clustering.worst_covered_colour();
        // Either centre of the pair may be the one to move; the two tries are
        // independent, so the second runs on the helper meanwhile, if any.
        std::optional<Clustering> tries[2];
        const auto try_first = [&, centre = first] {
            tries[0] = swapped(clustering, centre, target);
        };
        const auto try_second = [&, centre = second] {
            tries[1] = swapped(clustering, centre, target);
        };
        if (helper) {
            helper->run_both(try_first, try_second);
        } else {
            try_first();
            try_second();
        }
        std::optional<Clustering>* kept = nullptr;
        for (std::optional<Clustering>& candidate : tries) {
            if (const double score = candidate->score(); score < best) {
                best = score;
                kept = &candidate;
            }
        }
        if (kept) {
            clustering = std::move(**kept);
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

}  // namespace

std::vector<WeightedColour> refine_centres(std::span<const WeightedColour> colours,
                                           std::span<const Oklab> centres,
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

std::vector<WeightedColour> cluster_colours(std::span<const WeightedColour> colours,
                                            std::size_t count, ClusteringThreads threads)
{
    if (colours.size() <= count) return {colours.begin(), colours.end()};
    return refine_centres(colours, seed_centres(colours, count), threads);
}

}  // namespace quillory
