#pragma once

#include <QSize>

#include <span>
#include <string>
#include <vector>

#include "decode_cost.h"
#include "photo.h"

namespace quillory {

// What every photo decoder decides and checks before it decodes a pixel, and
// the words it fails with.

enum class PhotoFormat { jpeg, png };

// The format told by the file's first bytes, as the decoders themselves
// recognise their formats. Throws PhotoError for anything else.
[[nodiscard]] PhotoFormat photo_format(std::span<const unsigned char> file);

// A JPEG that lacks only its end marker is whole: with the marker in place,
// the decoder reads to the end of the data without running out of file,
// which it would otherwise report as truncation or not, depending on how far
// it happened to read ahead. Appends the marker when it is missing.
void end_with_end_marker(std::vector<unsigned char>& jpeg);

// What the file's header says, read without decoding any pixels.
struct PhotoHeader {
    QSize stored_size;    // as the pixels are stored, before orientation
    int orientation = 1;  // EXIF: 1 upright, 2 to 8 mirrored or turned
    bool has_colour_profile = false;

    [[nodiscard]] bool turns_sideways() const { return orientation >= 5 && orientation <= 8; }
    [[nodiscard]] QSize upright_size() const
    {
        return turns_sideways() ? stored_size.transposed() : stored_size;
    }
};

// Throws PhotoError when a photo of `stored_size` or one that costs `cost`
// to decode is beyond `limits`.
void check_photo_limits(QSize stored_size, const DecodeCost& cost, const DecodeLimits& limits);

// The JPEG decoder reduces by 1/2, 1/4 or 1/8 while it decodes.
inline constexpr int LARGEST_JPEG_REDUCTION = 8;

// The largest reduction, a power of two up to `largest`, that keeps the
// image at least as large as its preview and gives the palette enough pixels
// to learn from: averaging pixels down hides the colours of fine detail.
[[nodiscard]] int reduction_for(QSize upright, int largest);

// How a photo's data cannot be read, as far as its decoder can tell.
enum class Unreadable { ENDS_EARLY, DAMAGED };

// "The photo cannot be read" and why, in Finnish: the decoders' own words are
// English and name their internals, so no user is shown them.
[[nodiscard]] PhotoError unreadable_photo(Unreadable why);

// Decoding ran out of memory: no fault of the file.
[[nodiscard]] PhotoError out_of_memory_for_photo();

}  // namespace quillory
