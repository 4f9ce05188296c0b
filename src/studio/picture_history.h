#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "recipe/recipe.h"

namespace quillory {

// The pictures drawn since the program started, oldest first, kept as their
// recipes (a few hundred bytes each, not rasters), and which of them the
// surface shows. Stepping back and forth only moves the shown picture;
// every picture added goes at the end, so that none is ever discarded but
// the oldest, past CAPACITY.
class PictureHistory {
public:
    static constexpr std::size_t CAPACITY = 100;

    // Adds a picture at the end and makes it the shown one; the oldest
    // picture goes when there would be more than CAPACITY.
    void add(Recipe recipe);
    // Adds a picture at the end without showing it: the shown picture stays
    // the one it was, or none when that was the oldest and went.
    void append(Recipe recipe);

    // The surface shows no picture of the history (a fresh surface, or a
    // drawing that failed on it): a step back then shows the newest picture,
    // and there is no step forward.
    void show_none();

    // Makes picture `index` (below size()) the shown one.
    void show(std::size_t index);

    // The shown picture has been saved by an export.
    void mark_shown_saved();

    [[nodiscard]] std::size_t size() const { return pictures_.size(); }
    [[nodiscard]] bool empty() const { return pictures_.empty(); }
    // The recipe of picture `index`, 0 the oldest; index below size().
    [[nodiscard]] const Recipe& recipe(std::size_t index) const;
    // Whether an export has saved picture `index` since it was added.
    [[nodiscard]] bool saved(std::size_t index) const;

    // The index of the shown picture, or nothing.
    [[nodiscard]] std::optional<std::size_t> shown() const;
    // The index a step back or forward would show, or nothing at that end.
    [[nodiscard]] std::optional<std::size_t> previous() const;
    [[nodiscard]] std::optional<std::size_t> next() const;

private:
    struct Picture {
        Recipe recipe;
        bool saved = false;
    };

    std::deque<Picture> pictures_;
    // size() when no picture of the history is shown.
    std::size_t shown_ = 0;
};

}  // namespace quillory
