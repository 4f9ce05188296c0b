#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillory {

// A width × height in pixels.
struct ImageSize {
    int width = 0;
    int height = 0;

    // The size turned a quarter: width and height swapped.
    [[nodiscard]] ImageSize transposed() const { return {height, width}; }

    friend bool operator==(const ImageSize&, const ImageSize&) = default;
};

// Pixels of 8-bit channels in rows from the top, each row packed tight
// (width × channels bytes, no padding): 1 channel is grey, 3 are red, green
// and blue, 4 add an alpha that is not premultiplied. The program's photos
// are 3 or 4; a decoder may hold grey while it works. Owns its bytes.
class PixelImage {
public:
    PixelImage() = default;
    // A width × height image of `channels` (1, 3 or 4), every byte zero.
    // Throws std::bad_alloc when there is no memory for it.
    PixelImage(int width, int height, int channels);

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] ImageSize size() const { return {width_, height_}; }
    [[nodiscard]] int channels() const { return channels_; }
    [[nodiscard]] bool has_alpha() const { return channels_ == 4; }
    [[nodiscard]] bool empty() const { return bytes_.empty(); }

    // Bytes from one row's start to the next: width × channels.
    [[nodiscard]] std::size_t bytes_per_line() const
    {
        return static_cast<std::size_t>(width_) * static_cast<std::size_t>(channels_);
    }
    // All rows, top first; bytes_per_line() × height() bytes.
    [[nodiscard]] std::uint8_t* data() { return bytes_.data(); }
    [[nodiscard]] const std::uint8_t* data() const { return bytes_.data(); }
    [[nodiscard]] std::size_t byte_count() const { return bytes_.size(); }
    // The first byte of row `y` (0 to height() - 1).
    [[nodiscard]] std::uint8_t* row(int y) { return bytes_.data() + bytes_per_line() * y; }
    [[nodiscard]] const std::uint8_t* row(int y) const
    {
        return bytes_.data() + bytes_per_line() * y;
    }

    // Keeps only the top left `size` of the pixels, where they reach beyond
    // it; moves the kept rows together without allocating.
    void cut_to(ImageSize size);

private:
    // A large image's bytes in huge pages, whose first touch faults once a
    // 2 MiB instead of 512 times (see HugePageBlock); a small one's from the heap.
    template <typename Byte>
    struct Allocator {
        using value_type = Byte;
        Allocator() = default;
        template <typename Other>
        explicit Allocator(const Allocator<Other>&)
        {
        }
        [[nodiscard]] Byte* allocate(std::size_t count) { return allocate_bytes(count); }
        void deallocate(Byte* bytes, std::size_t count) { free_bytes(bytes, count); }
        friend bool operator==(const Allocator&, const Allocator&) = default;
    };
    [[nodiscard]] static std::uint8_t* allocate_bytes(std::size_t count);
    static void free_bytes(std::uint8_t* bytes, std::size_t count);

    int width_ = 0;
    int height_ = 0;
    int channels_ = 3;
    std::vector<std::uint8_t, Allocator<std::uint8_t>> bytes_;
};

}  // namespace quillory
