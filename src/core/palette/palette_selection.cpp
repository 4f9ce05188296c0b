/*
 * Keeps a palette beside a list of flags, where flag i tells whether colour i is in use. Leaving a
 * colour out only clears its flag, so positions stay valid and it can be taken back. The methods
 * that clear flags first count those still set, so that one remains.
 */
#include "palette/palette_selection.h"

#include <algorithm>
#include <utility>

#include "palette/visibility.h"

namespace quillory {

// The flags are sized from colours_, not from the moved-from parameter; this relies on colours_
// being declared before in_use_.
PaletteSelection::PaletteSelection(Palette palette)
    : colours_(std::move(palette)), in_use_(colours_.size(), true)
{
}

PaletteSelection PaletteSelection::using_only(const Palette& whole, const Palette& used)
{
    PaletteSelection selection(whole);
    auto next_used = used.begin();
    for (std::size_t index = 0; index < whole.size(); ++index) {
        // One pass matches `used` in order: of {A, B, C}, {A, C} gives true, false, true, while
        // {C, A} leaves A unmatched and falls back to `used` alone.
        const bool is_next = next_used != used.end() && *next_used == whole[index];
        selection.in_use_[index] = is_next;
        if (is_next) ++next_used;
    }
    if (next_used != used.end() || used.empty()) return PaletteSelection(used);
    return selection;
}

Palette PaletteSelection::colours_in_use() const
{
    Palette used;
    for (std::size_t index = 0; index < colours_.size(); ++index) {
        if (in_use_[index]) used.push_back(colours_[index]);
    }
    return used;
}

std::size_t PaletteSelection::count_in_use() const
{
    return static_cast<std::size_t>(std::count(in_use_.begin(), in_use_.end(), true));
}

PaletteSelection::Toggle PaletteSelection::toggle(std::size_t index)
{
    // at() throws for an index out of range, before any flag changes.
    if (!in_use_.at(index)) {
        in_use_[index] = true;
        return Toggle::TAKEN_BACK;
    }
    // This colour is in use here, so a count of 1 means it is the last.
    if (count_in_use() == 1) return Toggle::LAST_KEPT;
    in_use_[index] = false;
    return Toggle::LEFT_OUT;
}

std::size_t PaletteSelection::leave_out_hard_to_see_on(Rgb background)
{
    // Indices are gathered first, as the count below needs the flags unchanged.
    std::vector<std::size_t> hard_to_see;
    for (std::size_t index = 0; index < colours_.size(); ++index) {
        if (in_use_[index] && hard_to_see_on(colours_[index], background)) {
            hard_to_see.push_back(index);
        }
    }
    // Were they all the colours in use, the first of them stays.
    if (!hard_to_see.empty() && hard_to_see.size() == count_in_use()) {
        hard_to_see.erase(hard_to_see.begin());
    }
    for (const std::size_t index : hard_to_see) in_use_[index] = false;
    return hard_to_see.size();
}

void PaletteSelection::take_all_back()
{
    std::fill(in_use_.begin(), in_use_.end(), true);
}

}  // namespace quillory
