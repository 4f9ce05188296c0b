/*
 * Holds the decisions around decoding a photo: recognising the format, refusing what exceeds the
 * limits, choosing a reduction, wording failures and turning the pixels upright. The functions
 * keep no state. Refusals are PhotoErrors with Finnish text, either thrown here or, from
 * refusal_for, returned for the caller to throw.
 */
#include "decode_rules.h"

#include <QTransform>

#include <algorithm>
#include <array>
#include <cstdint>

namespace quillory {
namespace {

constexpr long long ANALYSIS_PIXELS = 65'000;

[[noreturn]] void too_heavy(const std::string& reason)
{
    throw PhotoError("Kuva on liian raskas avattavaksi: " + reason + ".");
}

// The shift divides by 1,048,576 and rounds down, so 1.5 MiB reads "1 Mt".
std::string megabytes(std::uint64_t bytes)
{
    return std::to_string(bytes >> 20) + " Mt";
}

void check_pixel_count(QSize size, long long max_pixels)
{
    // Widened before multiplying, since width times height can exceed an int.
    if (static_cast<long long>(size.width()) * size.height() > max_pixels) {
        throw PhotoError("Kuva on liian suuri: " + std::to_string(size.width()) + " × " +
                         std::to_string(size.height()) + " pikseliä (enintään " +
                         std::to_string(max_pixels / 1'000'000) + " megapikseliä).");
    }
}

// The first limit exceeded gives the message: memory, then inflated data, then scanned blocks. A
// cost equal to its limit passes.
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

}  // namespace

PhotoFormat photo_format(std::span<const unsigned char> file)
{
    constexpr std::array<unsigned char, 2> JPEG_START{0xff, 0xd8};
    constexpr std::array<unsigned char, 8> PNG_START{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The size is tested first because first(2) on a shorter span is undefined.
    if (file.size() >= JPEG_START.size() && std::ranges::equal(JPEG_START, file.first(2))) {
        return PhotoFormat::jpeg;
    }
    if (file.size() >= PNG_START.size() && std::ranges::equal(PNG_START, file.first(8))) {
        return PhotoFormat::png;
    }
    throw PhotoError("Tiedosto ei ole JPEG- tai PNG-kuva.");
}

void end_with_end_marker(std::vector<unsigned char>& jpeg)
{
    // Four bytes hold a start and an end marker; the test also keeps size() - 2 from wrapping
    // round on an empty vector.
    const bool ends = jpeg.size() >= 4 && jpeg[jpeg.size() - 2] == 0xff && jpeg.back() == 0xd9;
    if (!ends) jpeg.insert(jpeg.end(), {0xff, 0xd9});
}

void check_photo_limits(QSize stored_size, const DecodeCost& cost, const DecodeLimits& limits)
{
    check_pixel_count(stored_size, limits.max_pixels);
    check_decode_cost(cost, limits);
}

// An 800 × 600 photo may be halved to 400 × 300, 120,000 pixels, but not quartered to 200 × 150,
// 30,000 pixels, which is below ANALYSIS_PIXELS. The preview size can stop it sooner.
int reduction_for(QSize upright, int largest)
{
    const QSize preview = preview_size(upright.width(), upright.height());
    const auto large_enough = [&](int factor) {
        const QSize reduced(upright.width() / factor, upright.height() / factor);
        return reduced.width() >= preview.width() && reduced.height() >= preview.height() &&
               static_cast<long long>(reduced.width()) * reduced.height() >= ANALYSIS_PIXELS;
    };
    // Factor 1 is not tested, so a small photo stays whole. Larger factors only shrink it further,
    // so the first failure ends the search.
    int factor = 1;
    while (factor * 2 <= largest && large_enough(factor * 2)) factor *= 2;
    return factor;
}

bool decoding_goes_on_after(DecoderReport warning)
{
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

// Division rounds down, and a side never becomes zero: 5 pixels reduced by 8 give 1.
QSize reduced_jpeg_size(QSize stored, int reduction)
{
    return {std::max(stored.width() / reduction, 1), std::max(stored.height() / reduction, 1)};
}

// Keeps the top left corner and never enlarges: each side is the smaller of the two. Pixels that
// already fit come back without a deep copy.
QImage cut_to(const QImage& pixels, QSize size)
{
    const QSize cut = pixels.size().boundedTo(size);
    return cut == pixels.size() ? pixels : pixels.copy(QRect(QPoint(), cut));
}

// Values outside EXIF's 1 to 8, such as 0 or 9, count as upright.
int valid_orientation(int read)
{
    return read >= 1 && read <= 8 ? read : 1;
}

QImage turned_upright(const QImage& stored, int orientation)
{
    // Positive degrees turn clockwise, as y grows downwards in an image.
    const auto turned = [&](int degrees) {
        return stored.transformed(QTransform().rotate(degrees));
    };
    switch (orientation) {
        case 2:
            return stored.mirrored(true, false);
        case 3:
            return stored.mirrored(true, true);
        case 4:
            return stored.mirrored(false, true);
        // The turn comes before the mirroring; together they move the pixel at (x, y) to (y, x),
        // swapping rows and columns.
        case 5:
            return turned(90).mirrored(true, false);
        case 6:
            return turned(90);
        case 7:
            return turned(90).mirrored(false, true);
        case 8:
            return turned(270);
        default:
            return stored;
    }
}

}  // namespace quillory
