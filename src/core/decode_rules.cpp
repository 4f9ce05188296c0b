#include "decode_rules.h"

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

std::string megabytes(std::uint64_t bytes)
{
    return std::to_string(bytes >> 20) + " Mt";
}

void check_pixel_count(QSize size, long long max_pixels)
{
    if (static_cast<long long>(size.width()) * size.height() > max_pixels) {
        throw PhotoError("Kuva on liian suuri: " + std::to_string(size.width()) + " × " +
                         std::to_string(size.height()) + " pikseliä (enintään " +
                         std::to_string(max_pixels / 1'000'000) + " megapikseliä).");
    }
}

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
    const bool ends = jpeg.size() >= 4 && jpeg[jpeg.size() - 2] == 0xff && jpeg.back() == 0xd9;
    if (!ends) jpeg.insert(jpeg.end(), {0xff, 0xd9});
}

void check_photo_limits(QSize stored_size, const DecodeCost& cost, const DecodeLimits& limits)
{
    check_pixel_count(stored_size, limits.max_pixels);
    check_decode_cost(cost, limits);
}

int reduction_for(QSize upright, int largest)
{
    const QSize preview = preview_size(upright.width(), upright.height());
    const auto large_enough = [&](int factor) {
        const QSize reduced(upright.width() / factor, upright.height() / factor);
        return reduced.width() >= preview.width() && reduced.height() >= preview.height() &&
               static_cast<long long>(reduced.width()) * reduced.height() >= ANALYSIS_PIXELS;
    };
    int factor = 1;
    while (factor * 2 <= largest && large_enough(factor * 2)) factor *= 2;
    return factor;
}

PhotoError unreadable_photo(Unreadable why)
{
    return PhotoError(why == Unreadable::ENDS_EARLY
                          ? "Kuvaa ei voitu lukea: tiedosto on vajaa, sen kuvadata loppuu kesken."
                          : "Kuvaa ei voitu lukea: tiedosto on vioittunut tai vajaa.");
}

PhotoError out_of_memory_for_photo()
{
    return PhotoError("Kuvan avaamiseen ei riittänyt muistia.");
}

}  // namespace quillory
