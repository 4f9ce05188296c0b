/*
 * Keeps one index, shown_, beside the deque; the value size() means that nothing is shown, so a
 * change in the deque's length must also settle shown_.
 */
#include "picture_history.h"

#include <stdexcept>
#include <utility>

namespace quillory {

void PictureHistory::add(Recipe recipe)
{
    pictures_.push_back({std::move(recipe)});
    if (pictures_.size() > CAPACITY) pictures_.pop_front();
    shown_ = pictures_.size() - 1;
}

void PictureHistory::append(Recipe recipe)
{
    // Read before the push: with 3 pictures and none shown, shown_ is 3, which would afterwards
    // point at the new picture.
    const std::optional<std::size_t> was_shown = shown();
    pictures_.push_back({std::move(recipe)});
    shown_ = was_shown.value_or(pictures_.size());
    if (pictures_.size() <= CAPACITY) return;
    pictures_.pop_front();
    // Dropping the front moves the remaining indices down by one, so 40 becomes 39, and a shown 0
    // becomes none.
    shown_ = was_shown && *was_shown > 0 ? *was_shown - 1 : pictures_.size();
}

void PictureHistory::show_none()
{
    shown_ = pictures_.size();
}

void PictureHistory::show(std::size_t index)
{
    if (index >= pictures_.size()) throw std::out_of_range("PictureHistory::show");
    shown_ = index;
}

void PictureHistory::mark_shown_saved()
{
    if (shown_ < pictures_.size()) pictures_[shown_].saved = true;
}

const Recipe& PictureHistory::recipe(std::size_t index) const
{
    return pictures_.at(index).recipe;
}

bool PictureHistory::saved(std::size_t index) const
{
    return pictures_.at(index).saved;
}

std::optional<std::size_t> PictureHistory::shown() const
{
    if (shown_ == pictures_.size()) return std::nullopt;
    return shown_;
}

std::optional<std::size_t> PictureHistory::previous() const
{
    if (shown_ == 0) return std::nullopt;
    // With nothing shown this is size() - 1, the newest picture.
    return shown_ - 1;
}

std::optional<std::size_t> PictureHistory::next() const
{
    if (shown_ + 1 >= pictures_.size()) return std::nullopt;
    return shown_ + 1;
}

}  // namespace quillory
