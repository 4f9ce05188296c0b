// A progressive JPEG decoded at 1/8 without the AC scans of the components
// made from their DC alone: which scans go, when none may, and that the
// photo comes out as from the whole file.

#include <gtest/gtest.h>

#include <vips/vips8>

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "photo/decode_rules.h"
#include "photo/jpeg_decoding.h"
#include "photo/jpeg_scan_selection.h"
#include "photo/photo_file.h"
#include "photo_loading.h"
#include "test_support.h"
#include "vips_runtime.h"

namespace quillory {
namespace {

using Bytes = std::string;

Bytes segment(unsigned char marker, const Bytes& data)
{
    // The length field counts its own two bytes and is stored high byte first: "table" has 5
    // bytes, so 7 is written as 00 07.
    const std::size_t length = data.size() + 2;
    return Bytes{'\xff', static_cast<char>(marker), static_cast<char>(length >> 8),
                 static_cast<char>(length & 0xff)} +
           data;
}

// A scan's header and then its entropy-coded data, a stuffed zero and a
// restart marker among it.
Bytes scan(const Bytes& components, int first, int last, int approximation, const Bytes& data)
{
    // The header holds the component count, an id and a table byte for each, the first and last
    // coefficient, and the approximation. For one component that is 6 bytes, so its length field
    // says 8.
    Bytes header{static_cast<char>(components.size())};
    // The braces make a string of these two characters. With parentheses it would be `id` copies
    // of the zero byte.
    for (const char id : components) header += Bytes{id, '\0'};
    header +=
        Bytes{static_cast<char>(first), static_cast<char>(last), static_cast<char>(approximation)};
    // FF 00 and FF D0 belong to the scan's data, so a search for its end must pass over both. The
    // size 6 is spelled out because the zero byte would otherwise end the literal after FF.
    return segment(0xda, header) + data + Bytes("\xff\x00\x01\xff\xd0\x02", 6);
}

const Bytes SOI("\xff\xd8", 2);
const Bytes EOI("\xff\xd9", 2);
// The content is no real Huffman table. The cases expect these segments to stay where they stand,
// even beside a dropped scan.
const Bytes TABLES = segment(0xc4, "table");
// 8-bit, 16 × 16, luma (id 1) sampled 2 × 2, chroma (ids 2 and 3) 1 × 1.
const Bytes FRAME_DATA("\x08\x00\x10\x00\x10\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 15);
// C2 marks a progressive, Huffman-coded frame. The cases below put the same frame data under C0
// (baseline) and CA (arithmetic-coded progressive), so only the marker differs.
const Bytes PROGRESSIVE_FRAME = segment(0xc2, FRAME_DATA);
// The approximation's high half is the bit position reached by the scan before, the low half the
// one reached now. 0x01 leaves the lowest bit out and 0x10 adds it, so both scans together make
// the DC complete.
const Bytes DC_SCANS =
    scan("\x01\x02\x03", 0, 0, 0x01, "dc") + scan("\x01\x02\x03", 0, 0, 0x10, "r");
// Coefficients 1 to 63 at full precision: this one scan completes the luma AC.
const Bytes LUMA_AC = scan("\x01", 1, 63, 0x00, "luma");
// Two scans, as a progressive AC scan may hold one component only. Chroma keeps its AC because a
// block sampled at half size covers 16 × 16 pixels, which is 2 × 2 at 1/8 and more than a DC alone
// can give.
const Bytes CHROMA_AC = scan("\x02", 1, 63, 0x00, "cb") + scan("\x03", 1, 63, 0x00, "cr");
// Ids of the components made from their DC alone. At 1/8 a luma block of 8 × 8 pixels becomes a
// single pixel, which needs no AC.
const std::vector<int> LUMA{1};

struct SelectionCase {
    std::string name;
    Bytes jpeg;
    // The exact bytes expected after dropping, or empty when the file has to be decoded as it is.
    std::optional<Bytes> kept;
};

class ScanSelection : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(ScanSelection, DropsOnlyTheUnusedScansOfAFileItCanBeSureOf)
{
    const Bytes& jpeg = GetParam().jpeg;
    const auto kept = without_ac_scans(
        std::span(reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size()), LUMA);
    // Stops the test if only one side has a value, so the expected bytes below are not read from
    // an empty optional.
    ASSERT_EQ(kept.has_value(), GetParam().kept.has_value());
    if (kept) {
        EXPECT_EQ(Bytes(kept->begin(), kept->end()), *GetParam().kept);
    }
}

// Only the first two files lose a scan. In the second, the fill bytes FF FF go with the scan,
// while the end marker and what trails it stay. Each other file must give nothing: its frame is of
// another kind, it has no luma AC scan, some component is left unfinished, or its structure is not
// one to be sure of.
INSTANTIATE_TEST_SUITE_P(
    Files, ScanSelection,
    ::testing::Values(
        SelectionCase{
            "luma_ac_dropped_where_it_stands",
            SOI + PROGRESSIVE_FRAME + TABLES + DC_SCANS + LUMA_AC + TABLES + CHROMA_AC + EOI,
            SOI + PROGRESSIVE_FRAME + TABLES + DC_SCANS + TABLES + CHROMA_AC + EOI},
        SelectionCase{"last_scan_dropped_up_to_the_end_marker",
                      SOI + PROGRESSIVE_FRAME + DC_SCANS + CHROMA_AC + LUMA_AC + "\xff\xff" + EOI +
                          "trailing",
                      SOI + PROGRESSIVE_FRAME + DC_SCANS + CHROMA_AC + EOI + "trailing"},
        SelectionCase{"baseline_frame",
                      SOI + segment(0xc0, FRAME_DATA) + scan("\x01\x02\x03", 0, 63, 0, "x") + EOI,
                      std::nullopt},
        SelectionCase{"arithmetic_coded_frame",
                      SOI + segment(0xca, FRAME_DATA) + DC_SCANS + LUMA_AC + CHROMA_AC + EOI,
                      std::nullopt},
        SelectionCase{"nothing_to_drop", SOI + PROGRESSIVE_FRAME + DC_SCANS + CHROMA_AC + EOI,
                      std::nullopt},
        SelectionCase{"luma_left_unfinished",
                      SOI + PROGRESSIVE_FRAME + DC_SCANS + scan("\x01", 1, 63, 0x01, "coarse") +
                          CHROMA_AC + EOI,
                      std::nullopt},
        SelectionCase{
            "chroma_left_unfinished",
            SOI + PROGRESSIVE_FRAME + DC_SCANS + LUMA_AC + scan("\x02", 1, 63, 0, "cb") + EOI,
            std::nullopt},
        SelectionCase{"dc_left_coarse",
                      SOI + PROGRESSIVE_FRAME + scan("\x01\x02\x03", 0, 0, 0x01, "dc") + LUMA_AC +
                          CHROMA_AC + EOI,
                      std::nullopt},
        SelectionCase{
            "odd_marker_after_a_dropped_scan",
            SOI + PROGRESSIVE_FRAME + DC_SCANS + LUMA_AC + segment(0xe1, "x") + CHROMA_AC + EOI,
            std::nullopt},
        SelectionCase{"no_end_marker", SOI + PROGRESSIVE_FRAME + DC_SCANS + CHROMA_AC + LUMA_AC,
                      std::nullopt},
        SelectionCase{"scan_of_an_unknown_component",
                      SOI + PROGRESSIVE_FRAME + DC_SCANS + LUMA_AC + CHROMA_AC +
                          scan("\x07", 1, 63, 0, "x") + EOI,
                      std::nullopt},
        SelectionCase{"ac_scan_of_two_components",
                      SOI + PROGRESSIVE_FRAME + DC_SCANS + LUMA_AC + CHROMA_AC +
                          scan("\x02\x03", 1, 63, 0, "x") + EOI,
                      std::nullopt}),
    [](const auto& info) { return info.param.name; });

// A 2560 × 1712 photo of coarse colour noise under fine noise, which the
// decoder reduces by 8, saved progressive, its AC carrying detail in every block.
std::vector<unsigned char> progressive_photo(const char* subsampling, bool grey)
{
    // Needed here because the tests calling this have no fixture that starts libvips.
    ensure_vips_started();
    // Colour that changes every 4 pixels, in every band: chroma blocks carry
    // AC too, which the decoder keeps where it scales chroma up by its DCT.
    const auto noise = [](int width, int height) {
        return vips::VImage::gaussnoise(width, height, vips::VImage::option()->set("sigma", 60));
    };
    // The coarse noise is 640 × 428 enlarged 4 times, which gives 2560 × 1712. Taking 128, the
    // noise's mean, off the fine noise centres it on zero, so it does not brighten the photo.
    // Having one band, it is added alike to all three. The cast clips what leaves 0 to 255.
    vips::VImage image = noise(640, 428)
                             .bandjoin({noise(640, 428), noise(640, 428)})
                             .zoom(4, 4)
                             .add(noise(2560, 1712) - 128)
                             .cast(VIPS_FORMAT_UCHAR);
    // Changes only the label, not the pixels: joined noise bands are not marked as colour, and the
    // conversion to grey has to know what it starts from.
    image = image.copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    if (grey) image = image.colourspace(VIPS_INTERPRETATION_B_W);
    void* bytes = nullptr;
    std::size_t size = 0;
    image.write_to_buffer(".jpg", &bytes, &size,
                          vips::VImage::option()
                              ->set("Q", 85)
                              ->set("interlace", true)
                              ->set("subsample_mode", subsampling));
    const VipsBuffer owned(bytes);
    const auto* begin = static_cast<const unsigned char*>(owned.get());
    return {begin, begin + size};
}

struct PhotoCase {
    std::string name;
    // The saver's `subsample_mode`, given by its libvips name.
    const char* subsampling;
    bool grey;
};

class FewerScans : public ::testing::TestWithParam<PhotoCase> {};

// Decodes `jpeg` from all its scans and from fewer, which there must be.
void expect_fewer_scans_give_the_same_pixels(const std::vector<unsigned char>& jpeg)
{
    // Without a scan to drop, both decodes below would read the same data and their agreement
    // would prove nothing.
    ASSERT_TRUE(without_ac_scans(jpeg, LUMA)) << "a photo with no scan to pass over";
    // The ending is the only difference between the two calls. With an added end marker the file
    // may have been cut, so every scan is decoded; with its own marker, scans may be dropped.
    const std::optional<Photo> whole = decode_common_jpeg(jpeg, {}, JpegEnding::END_MARKER_ADDED);
    const std::optional<Photo> fewer = decode_common_jpeg(jpeg, {}, JpegEnding::OWN_END_MARKER);
    ASSERT_TRUE(whole && fewer);
    // Has to come before the comparison, as `std::equal` takes no end for the second range and
    // would read past a shorter one.
    ASSERT_EQ(fewer->pixels.byte_count(), whole->pixels.byte_count());
    EXPECT_TRUE(std::equal(fewer->pixels.data(), fewer->pixels.data() + fewer->pixels.byte_count(),
                           whole->pixels.data()));
}

TEST_P(FewerScans, GiveThePixelsOfTheWholeFile)
{
    expect_fewer_scans_give_the_same_pixels(
        progressive_photo(GetParam().subsampling, GetParam().grey));
}

TEST(FewerScans, GiveTheSharedProgressivePhotosTheirPixels)
{
    if (!testing::missing_test_photos().isEmpty()) GTEST_SKIP() << "no shared test photos";
    for (const char* name :
         {"Picture_0B_by_freespace.jpg", "picosdeeuropa_by_Aitzol_Berasategi.jpg",
          "seeding_by_Clements_Engelhardt.jpg"}) {
        SCOPED_TRACE(name);
        // A failed ASSERT inside leaves only the helper, so the loop goes on to the next photo,
        // and the trace names the one that failed.
        expect_fewer_scans_give_the_same_pixels(
            read_photo_file(testing::test_photo(QString::fromLatin1(name)).toStdString()));
    }
}

INSTANTIATE_TEST_SUITE_P(Photos, FewerScans,
                         ::testing::Values(PhotoCase{"chroma_halved", "on", false},
                                           PhotoCase{"chroma_whole", "off", false},
                                           PhotoCase{"grey", "auto", true}),
                         [](const auto& info) { return info.param.name; });

// Cut in its last scan, a luma AC scan that a whole file's decode passes
// over: the missing end marker keeps every scan decoded, and the cut found.
TEST(FewerScans, LeaveAFileCutShortRefused)
{
    std::vector<unsigned char> jpeg = progressive_photo("on", false);
    // Takes the end marker away along with coded data. The file must be refused even though the
    // pixels at 1/8 could be made without that scan.
    jpeg.resize(jpeg.size() - 2000);
    EXPECT_THROW((void)decode_photo(jpeg), PhotoError);
}

}  // namespace
}  // namespace quillory
