#pragma once

#include <cstddef>
#include <vector>

#include "base/colour.h"

namespace quillory {

// A palette and which of its colours the drawings use. At least one colour
// is in use whenever the palette has any: the person may leave colours out
// and take them back, but never the last one in use.
class PaletteSelection {
public:
    PaletteSelection() = default;
    // Every colour of `palette` in use.
    explicit PaletteSelection(Palette palette);
    // The selection that uses exactly `used`: `whole` with the others left
    // out where `used` is some of its colours in its order, else `used`
    // alone, every colour in use.
    [[nodiscard]] static PaletteSelection using_only(const Palette& whole, const Palette& used);

    // Every colour, those left out included, in the palette's order.
    [[nodiscard]] const Palette& colours() const { return colours_; }
    // Whether each of colours() is in use.
    [[nodiscard]] const std::vector<bool>& in_use() const { return in_use_; }
    // The colours in use, in the palette's order: what drawings take.
    [[nodiscard]] Palette colours_in_use() const;
    [[nodiscard]] std::size_t count_in_use() const;

    // What a toggle did.
    enum class Toggle { LEFT_OUT, TAKEN_BACK, LAST_KEPT };
    // Leaves colour `index` (below colours().size()) out, or takes it back;
    // the last colour in use stays.
    Toggle toggle(std::size_t index);
    // Leaves out every colour hard to see on `background` (see
    // hard_to_see_on), keeping the first of them should no other colour stay
    // in use. Returns how many it left out.
    std::size_t leave_out_hard_to_see_on(Rgb background);
    // Takes every colour back.
    void take_all_back();

    friend bool operator==(const PaletteSelection&, const PaletteSelection&) = default;

private:
    Palette colours_;
    std::vector<bool> in_use_;
};

}  // namespace quillory
