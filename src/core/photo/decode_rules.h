#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "photo/decode_cost.h"
#include "photo/photo.h"
#include "photo/photo_file_bytes.h"
#include "photo/pixel_image.h"

namespace quillory {

// What every photo decoder decides and checks before it decodes a pixel, and
// the words it fails with.

enum class PhotoFormat { JPEG, PNG };

// The format told by the file's first bytes, as the decoders themselves
// recognise their formats. Throws PhotoError for anything else.
[[nodiscard]] PhotoFormat photo_format(std::span<const unsigned char> file);

// Whether a PNG is cut short: it ends before its IEND chunk, inside a chunk
// (as a broken download leaves it) or between two (as a writer stopped
// midway does). Whatever follows IEND is no part of it. libvips on many
// threads sometimes takes a cut file for a whole one and leaves its missing
// rows black, so this is judged before it decodes.
[[nodiscard]] bool png_is_cut_short(std::span<const unsigned char> png);

// How a JPEG's data ended as it was read: with its own end marker, or
// without one (cut short, or only the marker missing), which
// end_with_end_marker then appended.
enum class JpegEnding { OWN_END_MARKER, END_MARKER_ADDED };

// A JPEG that lacks only its end marker is whole: with the marker in place,
// the decoder reads to the end of the data without running out of file,
// which it would otherwise report as truncation or not, depending on how far
// it happened to read ahead. Appends the marker when it is missing, and
// says which it was.
JpegEnding end_with_end_marker(std::vector<unsigned char>& jpeg);
// The same for a file read with room after it (see read_photo_file_bytes):
// throws std::length_error when there is no room for the marker.
JpegEnding end_with_end_marker(PhotoFileBytes& jpeg);

// A JPEG's end marker: the bytes end_with_end_marker may append.
inline constexpr std::array<unsigned char, 2> JPEG_END_MARKER{0xff, 0xd9};

// What the file's header says, read without decoding any pixels.
struct PhotoHeader {
    ImageSize stored_size;  // as the pixels are stored, before orientation
    int orientation = 1;    // EXIF: 1 upright, 2 to 8 mirrored or turned
    bool has_colour_profile = false;

    [[nodiscard]] bool turns_sideways() const { return orientation >= 5 && orientation <= 8; }
    [[nodiscard]] ImageSize upright_size() const
    {
        return turns_sideways() ? stored_size.transposed() : stored_size;
    }
};

// Throws PhotoError when a photo of `stored_size` or one that costs `cost`
// to decode is beyond `limits`.
void check_photo_limits(ImageSize stored_size, const DecodeCost& cost, const DecodeLimits& limits);

// The JPEG decoder reduces by 1/2, 1/4 or 1/8 while it decodes.
inline constexpr int LARGEST_JPEG_REDUCTION = 8;

// The largest reduction, a power of two up to `largest`, that keeps the
// image at least as large as its preview and gives the palette enough pixels
// to learn from: averaging pixels down hides the colours of fine detail.
[[nodiscard]] int reduction_for(ImageSize upright, int largest);

// What a decoder's library reported about a file's data. Each decoder only
// says which of these its library's message is; what follows is decided here,
// so that both JPEG decoders treat a file alike.
enum class DecoderReport {
    DATA_ENDS_EARLY,  // the data stops before the image does
    QUIRK,            // a warning about a harmless oddity some cameras write
    DAMAGED,          // the data cannot be decoded
    OUT_OF_MEMORY,    // no fault of the file
};

// Whether decoding goes on after a warning of this kind: past a camera's
// quirk, but never past data that ends early, however little of it a
// reduced decode would read.
[[nodiscard]] bool decoding_goes_on_after(DecoderReport warning);

// The refusal for a report decoding does not go on after, in Finnish: the
// libraries' own words are English and name their internals, so no user is
// shown them.
[[nodiscard]] PhotoError refusal_for(DecoderReport report);

// A JPEG of `stored` size decoded at 1/`reduction`. The decoders round the
// size up, so that a last row or column stands for a few edge pixels as if
// they were a whole block's; it is cut off (PixelImage::cut_to), so that both
// decoders give a photo the same pixels and palette.
[[nodiscard]] ImageSize reduced_jpeg_size(ImageSize stored, int reduction);

// An EXIF orientation as a decoder read it: 1 to 8, anything else upright.
[[nodiscard]] int valid_orientation(int read);

// The stored pixels turned and mirrored as their EXIF orientation (1 to 8)
// says; upright ones (1, or anything else) come back as they are.
[[nodiscard]] PixelImage turned_upright(PixelImage stored, int orientation);

}  // namespace quillory
