#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quillory {

// A mark for each pixel of a width × height raster, a bit each, all clear at
// first: which pixels shapes still to be drawn will cover whole, when looking
// back through a picture's shapes for those they hide.
class CoverMask {
public:
    CoverMask(int width, int height);

    // Whether each pixel of `row` from column `begin` up to `end` (0 ≤ begin,
    // end ≤ width) is marked; true for none.
    [[nodiscard]] bool all_marked(int row, int begin, int end) const
    {
        if (begin >= end) return true;
        const std::uint64_t* words = row_words(row);
        const Bits bits = bits_of(begin, end);
        if (bits.first_word == bits.last_word) {
            const std::uint64_t mask = bits.first_mask & bits.last_mask;
            return (words[bits.first_word] & mask) == mask;
        }
        if ((words[bits.first_word] & bits.first_mask) != bits.first_mask) return false;
        for (int word = bits.first_word + 1; word < bits.last_word; ++word) {
            if (words[word] != ALL) return false;
        }
        return (words[bits.last_word] & bits.last_mask) == bits.last_mask;
    }

    // Marks the pixels of `row` from column `begin` up to `end`.
    void mark(int row, int begin, int end)
    {
        if (begin >= end) return;
        std::uint64_t* words = row_words(row);
        const Bits bits = bits_of(begin, end);
        if (bits.first_word == bits.last_word) {
            words[bits.first_word] |= bits.first_mask & bits.last_mask;
            return;
        }
        words[bits.first_word] |= bits.first_mask;
        for (int word = bits.first_word + 1; word < bits.last_word; ++word) words[word] = ALL;
        words[bits.last_word] |= bits.last_mask;
    }

    // Whether each pixel of `row` whose bit is set in `pixels` (bit i for
    // column left + i, all within the raster) is marked.
    [[nodiscard]] bool all_marked_bits(int row, int left, std::uint64_t pixels) const
    {
        const Word word = word_of(left, pixels);
        const std::uint64_t* words = row_words(row) + word.index;
        return (words[0] & word.low) == word.low && (words[1] & word.high) == word.high;
    }

    // Whether each pixel whose bit is set in `pixel_rows` is marked: as
    // above, its first row for row `top`, the next for the row below, and so on.
    [[nodiscard]] bool all_marked_bits(int top, int left,
                                       std::span<const std::uint64_t> pixel_rows) const
    {
        const auto column = static_cast<unsigned>(left);
        const unsigned shift = column % 64;
        const std::uint64_t* words = row_words(top) + column / 64;
        std::uint64_t unmarked = 0;
        for (const std::uint64_t pixels : pixel_rows) {
            // Shifted right in two steps, so that a shift of 0 moves none
            // into the word after.
            unmarked |= (pixels << shift & ~words[0]) | (pixels >> 1 >> (63 - shift) & ~words[1]);
            words += words_per_row_;
        }
        return unmarked == 0;
    }

    // Marks the pixels of `row` whose bit is set in `pixels`, as all_marked_bits.
    void mark_bits(int row, int left, std::uint64_t pixels)
    {
        const Word word = word_of(left, pixels);
        std::uint64_t* words = row_words(row) + word.index;
        words[0] |= word.low;
        words[1] |= word.high;
    }

private:
    static constexpr std::uint64_t ALL = ~std::uint64_t{0};

    // The words holding a run of pixels, and the bits of it in its first
    // and last word.
    struct Bits {
        int first_word;
        int last_word;
        std::uint64_t first_mask;
        std::uint64_t last_mask;
    };

    // Unsigned, as columns are never negative: a shift and a mask each,
    // where dividing an int takes a correction for its sign.
    static Bits bits_of(int begin, int end)
    {
        const auto first = static_cast<unsigned>(begin);
        const auto last = static_cast<unsigned>(end - 1);
        return {static_cast<int>(first / 64), static_cast<int>(last / 64), ALL << (first % 64),
                ALL >> (63 - last % 64)};
    }

    // Up to 64 pixels from a column on, as the bits of the word holding
    // that column and of the word after it.
    struct Word {
        std::ptrdiff_t index;
        std::uint64_t low;
        std::uint64_t high;
    };

    static Word word_of(int left, std::uint64_t pixels)
    {
        const auto column = static_cast<unsigned>(left);
        const unsigned shift = column % 64;
        return {column / 64, pixels << shift, shift == 0 ? 0 : pixels >> (64 - shift)};
    }

    [[nodiscard]] const std::uint64_t* row_words(int row) const
    {
        return words_.data() + static_cast<std::ptrdiff_t>(row) * words_per_row_;
    }
    [[nodiscard]] std::uint64_t* row_words(int row)
    {
        return words_.data() + static_cast<std::ptrdiff_t>(row) * words_per_row_;
    }

    std::ptrdiff_t words_per_row_;
    std::vector<std::uint64_t> words_;
};

}  // namespace quillory
