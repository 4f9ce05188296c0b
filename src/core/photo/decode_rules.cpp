/*
 * Judges a photo by its bytes and header figures, and does the size and orientation arithmetic
 * around the decoding itself. In decode_common_jpeg, check_photo_limits runs first, so an
 * oversized or costly photo throws PhotoError before its pixels are allocated; reduction_for then
 * picks the scale, and turned_upright comes last, on pixels already reduced. Nothing is remembered
 * between calls: results follow from the arguments and a few constants.
 */
#include "photo/decode_rules.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "base/byte_reading.h"

namespace quillory {
namespace {

// Looks at the last two bytes alone, so a file with padding after its marker counts as having
// none.
bool ends_with_end_marker(std::span<const unsigned char> jpeg)
{
    // Four bytes are the least that hold a start and an end marker; the size test also keeps
    // last(2) within the data.
    return jpeg.size() >= 4 && std::ranges::equal(jpeg.last(2), JPEG_END_MARKER);
}

// The fewest pixels a reduced decode may leave: 2000 × 2000 at 1/8 is 250 × 250 = 62,500, too few,
// so reduction_for stops at 1/4 or sooner.
constexpr long long ANALYSIS_PIXELS = 65'000;

[[noreturn]] void too_heavy(const std::string& reason)
{
    throw PhotoError("Kuva on liian raskas avattavaksi: " + reason + ".");
}

// Units of 2^20 bytes, rounded down: 3,000,000 bytes reads as "2 Mt".
std::string megabytes(std::uint64_t bytes)
{
    return std::to_string(bytes >> 20) + " Mt";
}

void check_pixel_count(ImageSize size, long long max_pixels)
{
    // Widened before multiplying, since the product of two int sides can overflow int. A photo of
    // exactly max_pixels passes.
    if (static_cast<long long>(size.width) * size.height > max_pixels) {
        throw PhotoError("Kuva on liian suuri: " + std::to_string(size.width) + " × " +
                         std::to_string(size.height) + " pikseliä (enintään " +
                         std::to_string(max_pixels / 1'000'000) + " megapikseliä).");
    }
}

// The first limit exceeded decides the message; a cost equal to its limit passes.
void check_decode_cost(const DecodeCost& cost, const DecodeLimits& limits)
{
    if (cost.held_bytes > limits.max_held_bytes) {
        too_heavy("sen purkaminen veisi " + megabytes(cost.held_bytes) + " muistia (enintään " +
                  megabytes(limits.max_held_bytes) + ")");
    }
    if (cost.inflated_bytes > limits.max_inflated_bytes) {
        too_heavy("siinä on " + megabytes(cost.inflated_bytes) +
                  " purettavaa kuvadataa (enintään " + megabytes(limits.max_inflated_bytes) + ")");
    }
    if (cost.scanned_blocks > limits.max_scanned_blocks) {
        too_heavy("sen " + std::to_string(cost.scans) +
                  " progressiivisen kerroksen purkaminen kestäisi liian kauan");
    }
}

// How an EXIF orientation stores the upright image: the upright pixel at
// (x, y) is stored at (y, x) when it turns sideways, then mirrored across the
// stored width, height or both.
struct StoredTurn {
    bool sideways = false;
    bool mirrored_across = false;  // x counts from the stored image's right
    bool mirrored_down = false;    // y counts from its bottom
};

// Indexed directly by orientation, so slot 0 must stay to keep 1 to 8 in place.
constexpr std::array<StoredTurn, 9> STORED_TURNS{{
    {},                     // no orientation 0
    {false, false, false},  // 1: upright
    {false, true, false},   // 2: mirrored
    {false, true, true},    // 3: turned half round
    {false, false, true},   // 4: turned half round, mirrored
    {true, false, false},   // 5: mirrored, turned a quarter anticlockwise
    {true, false, true},    // 6: turned a quarter anticlockwise
    {true, true, true},     // 7: mirrored, turned a quarter clockwise
    {true, true, false},    // 8: turned a quarter clockwise
}};

// Copies the `stored` pixels, of `CHANNELS` bytes each, into `upright` as
// `turn` says, walking the stored image by fixed steps.
template <std::ptrdiff_t CHANNELS>
void copy_turned(const PixelImage& stored, PixelImage& upright, StoredTurn turn)
{
    // Signed, so that the steps below can be negated to walk leftwards or upwards.
    const auto line = static_cast<std::ptrdiff_t>(stored.bytes_per_line());
    const std::ptrdiff_t along_stored_row = turn.mirrored_across ? -CHANNELS : CHANNELS;
    const std::ptrdiff_t down_stored_column = turn.mirrored_down ? -line : line;
    // The steps in the stored image as an upright row goes right, and down the rows.
    const std::ptrdiff_t across = turn.sideways ? down_stored_column : along_stored_row;
    const std::ptrdiff_t down = turn.sideways ? along_stored_row : down_stored_column;
    // The stored pixel that becomes the upright top left. For orientation 6 it is the bottom left
    // one: across is then -line, climbing the stored column, and down is +CHANNELS, one column to
    // the right.
    const std::uint8_t* top_left = stored.data() +
                                   (turn.mirrored_across ? (stored.width() - 1) * CHANNELS : 0) +
                                   (turn.mirrored_down ? (stored.height() - 1) * line : 0);
    for (int y = 0; y < upright.height(); ++y) {
        const std::uint8_t* from = top_left + down * y;
        std::uint8_t* to = upright.row(y);
        for (int x = 0; x < upright.width(); ++x, from += across, to += CHANNELS) {
            std::memcpy(to, from, CHANNELS);
        }
    }
}

}  // namespace

PhotoFormat photo_format(std::span<const unsigned char> file)
{
    constexpr std::array<unsigned char, 2> JPEG_START{0xff, 0xd8};
    constexpr std::array<unsigned char, 8> PNG_START{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (file.size() >= JPEG_START.size() && std::ranges::equal(JPEG_START, file.first(2))) {
        return PhotoFormat::JPEG;
    }
    if (file.size() >= PNG_START.size() && std::ranges::equal(PNG_START, file.first(8))) {
        return PhotoFormat::PNG;
    }
    throw PhotoError("Tiedosto ei ole JPEG- tai PNG-kuva.");
}

bool png_is_cut_short(std::span<const unsigned char> png)
{
    constexpr std::size_t SIGNATURE_BYTES = 8;
    constexpr std::size_t CRC_BYTES = 4;
    ByteReader reader(png);
    if (!reader.skip(SIGNATURE_BYTES)) return true;
    while (reader.remaining() > 0) {
        const std::optional<std::uint32_t> length = reader.u32_be();
        const std::optional<std::string_view> type = reader.text(4);
        // The length is widened before the CRC is added, so where size_t has 64 bits a length near
        // 2^32 cannot wrap to a small skip. This comes before the IEND test, so an IEND without
        // its whole CRC counts as cut.
        if (!length || !type || !reader.skip(std::size_t{*length} + CRC_BYTES)) return true;
        if (*type == "IEND") return false;
    }
    return true;
}

JpegEnding end_with_end_marker(std::vector<unsigned char>& jpeg)
{
    if (ends_with_end_marker(jpeg)) return JpegEnding::OWN_END_MARKER;
    // May reallocate, which invalidates spans taken over the vector earlier.
    jpeg.insert(jpeg.end(), JPEG_END_MARKER.begin(), JPEG_END_MARKER.end());
    return JpegEnding::END_MARKER_ADDED;
}

JpegEnding end_with_end_marker(PhotoFileBytes& jpeg)
{
    if (ends_with_end_marker(jpeg.bytes())) return JpegEnding::OWN_END_MARKER;
    jpeg.append(JPEG_END_MARKER);
    return JpegEnding::END_MARKER_ADDED;
}

void check_photo_limits(ImageSize stored_size, const DecodeCost& cost, const DecodeLimits& limits)
{
    check_pixel_count(stored_size, limits.max_pixels);
    check_decode_cost(cost, limits);
}

int reduction_for(ImageSize upright, int largest)
{
    const ImageSize preview = preview_size(upright.width, upright.height);
    // Rounds down as reduced_jpeg_size does, so the size judged is the one left after cutting.
    const auto large_enough = [&](int factor) {
        const ImageSize reduced{upright.width / factor, upright.height / factor};
        return reduced.width >= preview.width && reduced.height >= preview.height &&
               static_cast<long long>(reduced.width) * reduced.height >= ANALYSIS_PIXELS;
    };
    // Factor 1 is never tested, so a photo too small for any reduction is decoded whole. Were the
    // preview of a 4000 × 3000 photo 800 × 600, 1/4 (1000 × 750) would pass and 1/8 (500 × 375)
    // fail, giving 4.
    int factor = 1;
    while (factor * 2 <= largest && large_enough(factor * 2)) factor *= 2;
    return factor;
}

bool decoding_goes_on_after(DecoderReport warning)
{
    // Names the one kind that continues, so a newly added kind stops decoding by default.
    return warning == DecoderReport::QUIRK;
}

PhotoError refusal_for(DecoderReport report)
{
    switch (report) {
        case DecoderReport::DATA_ENDS_EARLY:
            return PhotoError(
                "Kuvaa ei voitu lukea: tiedosto on vajaa, sen kuvadata loppuu kesken.");
        case DecoderReport::OUT_OF_MEMORY:
            return PhotoError("Kuvan avaamiseen ei riittänyt muistia.");
        default:
            return PhotoError("Kuvaa ei voitu lukea: tiedosto on vioittunut tai vajaa.");
    }
}

ImageSize reduced_jpeg_size(ImageSize stored, int reduction)
{
    // A side shorter than the reduction would divide to 0: 5 pixels at 1/8 stay 1.
    return {std::max(stored.width / reduction, 1), std::max(stored.height / reduction, 1)};
}

int valid_orientation(int read)
{
    return read >= 1 && read <= 8 ? read : 1;
}

PixelImage turned_upright(PixelImage stored, int orientation)
{
    // Also keeps the table index in range; orientation 1 needs no second image.
    if (orientation < 2 || orientation > 8) return stored;
    const StoredTurn turn = STORED_TURNS[static_cast<std::size_t>(orientation)];
    // A quarter turn swaps the sides, so the upright image needs the transposed size for
    // copy_turned to stay inside both images.
    const ImageSize size = turn.sideways ? stored.size().transposed() : stored.size();
    PixelImage upright(size.width, size.height, stored.channels());
    switch (stored.channels()) {
        case 1:
            copy_turned<1>(stored, upright, turn);
            break;
        case 4:
            copy_turned<4>(stored, upright, turn);
            break;
        default:
            copy_turned<3>(stored, upright, turn);
    }
    return upright;
}

}  // namespace quillory
