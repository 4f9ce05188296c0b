/*
 * Makes photos of unusual kinds, shapes and costs, loads them, and checks that the usable ones
 * give the right colours and sizes while the too heavy ones end in a PhotoError within a second.
 * Most usable photos come from three stripes of known colours saved through libvips, so the
 * palette to expect is known beforehand. The costly ones are put together from PNG chunks,
 * deflated zeros or a long list of JPEG scans, which keeps them small on disk. The fixture starts
 * libvips and gives each test a temporary folder, so the tests share no files.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <vips/vips8>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <span>
#include <vector>

#include <jpeglib.h>
#include <lcms2.h>
#include <sys/resource.h>
#include <zlib.h>

#include "photo/decode_cost.h"

#include "imaging.h"
#include "palette/palette.h"
#include "test_support.h"
#include "vips_runtime.h"

namespace quillory {
namespace {

using testing::big_endian;
using testing::png_chunk;
using testing::write_file;

// Images made here with libvips, from small beginnings, to be read back.
class MadePhotos : public ::testing::Test {
protected:
    // The tests call libvips themselves to make their images, before any photo is loaded, so it
    // has to be running from the start.
    MadePhotos() { ensure_vips_started(); }

    std::string path(const QString& name) const { return folder_.filePath(name).toStdString(); }

    // Three vertical stripes: red, green, blue.
    static vips::VImage stripes(int width, int height)
    {
        const vips::VImage x = vips::VImage::xyz(width, height)[0];
        // Runs from 0 up to just below 3 across the image, and its whole part tells the stripe.
        // With a width of 90, x = 29 gives 0.97, still red, and x = 30 gives 1, the first green
        // column.
        const vips::VImage third = x / (width / 3.0);
        const vips::VImage red =
            (third < 1).ifthenelse(std::vector<double>{220, 30, 40}, std::vector<double>{0, 0, 0});
        const vips::VImage green =
            ((third >= 1) & (third < 2))
                .ifthenelse(std::vector<double>{30, 180, 60}, std::vector<double>{0, 0, 0});
        const vips::VImage blue =
            (third >= 2).ifthenelse(std::vector<double>{20, 50, 200}, std::vector<double>{0, 0, 0});
        // Just one of the three is not black at any pixel, so the sum is that stripe's colour. The
        // arithmetic leaves a wider number format, hence the cast back to 8 bits; the tag says
        // that the numbers are sRGB.
        return (red + green + blue)
            .cast(VIPS_FORMAT_UCHAR)
            .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    }

    // The palette of a file, which must load.
    Palette palette_of(const std::string& file) const { return extract_palette(load_photo(file)); }

private:
    QTemporaryDir folder_;
};

// Each channel is judged by itself and the limit is included: with a tolerance of 8, (228, 38, 48)
// is still near (220, 30, 40).
bool near(Rgb colour, Rgb expected, int tolerance)
{
    return std::abs(colour.red - expected.red) <= tolerance &&
           std::abs(colour.green - expected.green) <= tolerance &&
           std::abs(colour.blue - expected.blue) <= tolerance;
}

TEST_F(MadePhotos, PathWithSpacesAndNonAsciiLettersWorks)
{
    // The folder must exist before pngsave, which creates only the file. toStdString gives UTF-8,
    // so both saving and loading meet bytes beyond ASCII.
    QDir(QString::fromStdString(path({}))).mkdir("kuvat ja värit");
    const std::string file = path("kuvat ja värit/Mäki öinen Ärrä.png");
    stripes(90, 30).pngsave(file.c_str());
    EXPECT_EQ(palette_of(file).size(), 3u);
}

// One kind of JPEG or PNG: how the stripes are saved as it, and what their
// palette must then hold.
struct PhotoKind {
    const char* name;
    std::function<void(const vips::VImage& stripes, const char* path)> save;
    std::function<void(const Palette& palette)> check;
};

// GoogleTest finds this by the argument's type and prints the name in its messages in place of the
// struct's raw bytes.
void PrintTo(const PhotoKind& kind, std::ostream* out)
{
    *out << kind.name;
}

bool holds(const Palette& palette, Rgb colour, int tolerance)
{
    return std::ranges::any_of(palette, [&](Rgb found) { return near(found, colour, tolerance); });
}

const PhotoKind PHOTO_KINDS[] = {
    {"ProgressiveJpeg",
     [](const vips::VImage& image, const char* path) {
         image.jpegsave(path, vips::VImage::option()->set("interlace", true)->set("Q", 95));
     },
     [](const Palette& palette) {
         // JPEG coding shifts colours a little even at quality 95, so an exact match cannot be
         // asked for.
         EXPECT_TRUE(holds(palette, {220, 30, 40}, 8));
     }},
    {"GreyJpeg",
     [](const vips::VImage& image, const char* path) {
         image.colourspace(VIPS_INTERPRETATION_B_W).jpegsave(path);
     },
     [](const Palette& palette) {
         EXPECT_FALSE(palette.empty());
         // No tolerance here: a grey photo must give three equal channels, whatever its coding did
         // to the brightness.
         for (const Rgb& grey : palette) {
             EXPECT_TRUE(grey.red == grey.green && grey.green == grey.blue);
         }
     }},
    {"CmykJpeg",
     [](const vips::VImage& image, const char* path) {
         image.icc_export(vips::VImage::option()->set("output_profile", "cmyk")).jpegsave(path);
     },
     [](const Palette& palette) {
         // The way to CMYK and back moves colours much further than JPEG coding alone, hence 40
         // where the progressive JPEG has 8.
         EXPECT_TRUE(holds(palette, {220, 30, 40}, 40));
     }},
    {"SixteenBitPng",
     [](const vips::VImage& image, const char* path) {
         (image.cast(VIPS_FORMAT_USHORT) * 257)
             .cast(VIPS_FORMAT_USHORT)
             .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_RGB16))
             .pngsave(path, vips::VImage::option()->set("bitdepth", 16));
     },
     [](const Palette& palette) {
         // PNG loses nothing, so three flat stripes give three colours. Multiplying by 257 repeats
         // a value in both bytes: 180 becomes 46260, or 0xB4B4, which comes back as 180 when
         // reduced to 8 bits.
         EXPECT_EQ(palette.size(), 3u);
         EXPECT_TRUE(holds(palette, {30, 180, 60}, 1));
     }},
    {"InterlacedPng",
     [](const vips::VImage& image, const char* path) {
         image.pngsave(path, vips::VImage::option()->set("interlace", true));
     },
     [](const Palette& palette) { EXPECT_EQ(palette.size(), 3u); }},
};

// WithParamInterface adds the parameter alone; TestWithParam would bring in a second testing::Test
// beside that of MadePhotos.
class EveryKindOfPhoto : public MadePhotos, public ::testing::WithParamInterface<PhotoKind> {};

TEST_P(EveryKindOfPhoto, GivesItsColours)
{
    // The name has no suffix and is the same for JPEG and PNG, so the loader has to tell the kind
    // from the contents.
    const std::string file = path("stripes");
    GetParam().save(stripes(300, 60), file.c_str());
    GetParam().check(palette_of(file));
}

INSTANTIATE_TEST_SUITE_P(JpegAndPng, EveryKindOfPhoto, ::testing::ValuesIn(PHOTO_KINDS),
                         testing::CaseName());

TEST_F(MadePhotos, IndexedPngWithTransparencyLosesItsHiddenColour)
{
    vips::VImage image = stripes(120, 40);
    // The stripes are 40 wide, so the columns from 80 on, now fully transparent, are exactly the
    // blue stripe.
    const vips::VImage alpha = (vips::VImage::xyz(120, 40)[0] < 80).ifthenelse(255, 0);
    image.bandjoin(alpha.cast(VIPS_FORMAT_UCHAR))
        .pngsave(path("indexed.png").c_str(), vips::VImage::option()->set("palette", true));
    const Palette palette = palette_of(path("indexed.png"));
    // The wide tolerance also catches a blue that was changed by the reduction to indexed colours.
    // Red and green are left, hence at least two colours below.
    EXPECT_FALSE(std::ranges::any_of(palette, [](Rgb c) { return near(c, {20, 50, 200}, 30); }));
    EXPECT_GE(palette.size(), 2u);
}

TEST_F(MadePhotos, WideGamutProfileIsConvertedToSrgb)
{
    // Pure red stored as Display P3 pixels is (234, 51, 35) before conversion.
    const vips::VImage red =
        vips::VImage::black(60, 40)
            .new_from_image({255, 0, 0})
            .cast(VIPS_FORMAT_UCHAR)
            .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    red.icc_export(vips::VImage::option()->set("output_profile", "p3"))
        .jpegsave(path("p3.jpg").c_str(), vips::VImage::option()->set("Q", 100));
    const Palette palette = palette_of(path("p3.jpg"));
    ASSERT_EQ(palette.size(), 1u);
    // Pixels taken as sRGB without conversion would miss by 21 in red and 51 in green, well beyond
    // 12.
    EXPECT_TRUE(near(palette[0], {255, 0, 0}, 12));
}

TEST_F(MadePhotos, TinyAndExtremeShapesStillGiveAPreview)
{
    vips::VImage::black(1, 1)
        .new_from_image({10, 200, 30})
        .cast(VIPS_FORMAT_UCHAR)
        .pngsave(path("dot.png").c_str());
    stripes(4000, 10).pngsave(path("strip.png").c_str());
    stripes(16, 9996).pngsave(path("sliver.png").c_str());  // found by fuzzing
    stripes(1080, 2400).jpegsave(path("screenshot.jpg").c_str());

    const Photo dot = load_photo(path("dot.png"));
    EXPECT_EQ(extract_palette(dot), (Palette{{10, 200, 30}}));
    EXPECT_EQ(make_preview(dot).size(), QSize(290, 290));
    // At 290 wide the strip would be 0.7 high, but must keep one row, and the screenshot 2400 ×
    // 290 / 1080 = 644.4. The sliver would be over 181,000 high, so there the height stops at 1740
    // and the width follows: 16 × 1740 / 9996 = 2.8, cut to 2.
    EXPECT_EQ(make_preview(load_photo(path("strip.png"))).size(), QSize(290, 1));
    EXPECT_EQ(make_preview(load_photo(path("sliver.png"))).size(), QSize(2, 1740));
    EXPECT_EQ(make_preview(load_photo(path("screenshot.jpg"))).size(), QSize(290, 644));
}

// A well-formed PNG whose header claims 60,000 × 60,000 pixels.
QByteArray decompression_bomb()
{
    // After the two sizes come 8 bits a sample, colour type 2 (RGB), and zeros for compression,
    // filter and interlacing. The length 5 is needed because a C string would end at the first
    // zero.
    const QByteArray header =
        big_endian(60000) + big_endian(60000) + QByteArray("\x08\x02\0\0\0", 5);
    // qCompress puts four bytes of length before the zlib stream, which PNG does not have. The
    // data is far too short for the picture, one row of which takes 180,001 bytes, so a refusal
    // has to come from the header.
    const QByteArray zeros = qCompress(QByteArray(1000, '\0')).mid(4);  // a zlib stream
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + png_chunk("IHDR", header) +
           png_chunk("IDAT", zeros) + png_chunk("IEND", {});
}

TEST_F(MadePhotos, DecompressionBombIsRefusedAtOnce)
{
    write_file(QString::fromStdString(path("bomb.png")), decompression_bomb());
    const auto start = std::chrono::steady_clock::now();
    try {
        (void)load_photo(path("bomb.png"));
        FAIL() << "a 3.6-gigapixel image loaded";
    } catch (const PhotoError& error) {
        // This refusal is for the picture's size; the heavy photos further down have a message of
        // their own, and the tests keep the two apart.
        EXPECT_NE(std::string(error.what()).find("liian suuri"), std::string::npos) << error.what();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

// A flat grey JPEG, coded in `scans` (the usual sequence when empty) and
// carrying `icc_profile` (when not empty).
struct GreyJpeg {
    int side = 64;
    JSAMPLE level = 128;
    std::vector<jpeg_scan_info> scans;
    std::vector<unsigned char> icc_profile;
};

QByteArray encoded(const GreyJpeg& jpeg)
{
    jpeg_compress_struct encoder{};
    jpeg_error_mgr errors{};
    encoder.err = jpeg_std_error(&errors);
    jpeg_create_compress(&encoder);
    // Null and 0 make jpeg_mem_dest allocate a buffer of its own with malloc. The two variables
    // have their final values only after jpeg_finish_compress, and the buffer is left for the
    // caller to free.
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&encoder, &bytes, &size);
    encoder.image_width = encoder.image_height = static_cast<JDIMENSION>(jpeg.side);
    encoder.input_components = 1;
    encoder.in_color_space = JCS_GRAYSCALE;
    // Needs the input colour space set already, and clears any list of scans, so the scans can be
    // put in only after it.
    jpeg_set_defaults(&encoder);
    if (!jpeg.scans.empty()) {
        // The encoder keeps a pointer to the scans and does not copy them; `jpeg` outlives the
        // encoding, so it stays valid.
        encoder.scan_info = jpeg.scans.data();
        encoder.num_scans = static_cast<int>(jpeg.scans.size());
    }
    jpeg_start_compress(&encoder, TRUE);
    // A profile goes in after jpeg_start_compress and before the first row, as its markers precede
    // the image data.
    if (!jpeg.icc_profile.empty()) {
        jpeg_write_icc_profile(&encoder, jpeg.icc_profile.data(),
                               static_cast<unsigned int>(jpeg.icc_profile.size()));
    }
    // The picture is flat, so this one row serves for every line.
    std::vector<JSAMPLE> row(static_cast<std::size_t>(jpeg.side), jpeg.level);
    while (encoder.next_scanline < encoder.image_height) {
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&encoder, rows, 1);
    }
    jpeg_finish_compress(&encoder);
    jpeg_destroy_compress(&encoder);
    // Copies the bytes, so the encoder's buffer can be freed before the return.
    QByteArray file(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
    std::free(bytes);
    return file;
}

// A flat grey progressive JPEG whose every coefficient is sent in its own
// scan at `levels` + 1 levels of precision: 64 × (levels + 1) scans, every one
// valid, each making the decoder go over all blocks again.
QByteArray progressive_jpeg_with_scans(int side, int levels)
{
    GreyJpeg jpeg;
    jpeg.side = side;
    for (int coefficient = 0; coefficient < 64; ++coefficient) {
        // The last two numbers are the precision already sent and the one this scan sends. With
        // `levels` = 2 a coefficient gets the pairs (0, 2), (2, 1) and (1, 0): one first scan and
        // two that refine it by a bit each.
        jpeg.scans.push_back({1, {0}, coefficient, coefficient, 0, levels});
        for (int low = levels - 1; low >= 0; --low) {
            jpeg.scans.push_back({1, {0}, coefficient, coefficient, low + 1, low});
        }
    }
    return encoded(jpeg);
}

// A grey colour profile whose tone curve is linear.
std::vector<unsigned char> linear_grey_profile()
{
    cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);
    cmsHPROFILE profile = cmsCreateGrayProfile(cmsD50_xyY(), linear);
    cmsUInt32Number size = 0;
    // Without a buffer the call only reports the size; the second call fills the vector made to
    // fit.
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<unsigned char> bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    cmsFreeToneCurve(linear);
    return bytes;
}

TEST_F(MadePhotos, GreyProfileIsConvertedToSrgb)
{
    // Grey 128 in linear light is 188 in sRGB; taken as sRGB it would stay 128.
    GreyJpeg jpeg;
    jpeg.icc_profile = linear_grey_profile();
    write_file(QString::fromStdString(path("linear.jpg")), encoded(jpeg));
    const Palette palette = palette_of(path("linear.jpg"));
    ASSERT_EQ(palette.size(), 1u);
    // A loader that ignored the profile would be off by 60, so a tolerance of 3 leaves no doubt.
    EXPECT_TRUE(near(palette[0], {188, 188, 188}, 3)) << palette[0].red;
}

// A valid all-zero PNG, small on disk however large its image: its rows are
// deflated as they are made.
QByteArray zero_png(std::uint32_t width, std::uint32_t height, int bit_depth, int colour_type,
                    bool interlaced)
{
    // Any type but 6 (RGBA) is laid out as three channels, so callers pass 2 (RGB) or 6, with a
    // depth of 8 or 16.
    const int channels = colour_type == 6 ? 4 : 3;
    const std::size_t sample_bytes = bit_depth == 16 ? 2 : 1;
    z_stream deflater{};
    deflateInit(&deflater, 1);
    QByteArray compressed;
    std::vector<unsigned char> out(1 << 16);
    const auto deflate_rows = [&](std::uint32_t row_width, std::uint32_t rows, int flush) {
        // The extra byte in front is the row's filter type, 0 for none. The width is widened to
        // size_t before it is multiplied.
        std::vector<unsigned char> row(1 + std::size_t{row_width} * channels * sample_bytes, 0);
        // A call with Z_FINISH goes round once even for 0 rows, feeds no input, and leaves by the
        // break.
        for (std::uint32_t y = 0; y < rows || flush == Z_FINISH; ++y) {
            const bool last = flush == Z_FINISH;
            deflater.next_in = last ? nullptr : row.data();
            deflater.avail_in = last ? 0 : static_cast<uInt>(row.size());
            int status = Z_OK;
            // A full output buffer means that deflate may have more to give, so it is called
            // again. The last call also repeats until the stream's end is reported, or the
            // checksum could be missing.
            do {
                deflater.next_out = out.data();
                deflater.avail_out = static_cast<uInt>(out.size());
                status = deflate(&deflater, last ? Z_FINISH : Z_NO_FLUSH);
                compressed.append(reinterpret_cast<const char*>(out.data()),
                                  static_cast<qsizetype>(out.size() - deflater.avail_out));
            } while (deflater.avail_out == 0 || (last && status != Z_STREAM_END));
            if (last) break;
        }
    };
    if (interlaced) {
        // Adam7: each pass holds every dx-th pixel of every dy-th row from (x0, y0).
        constexpr int PASSES[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                      {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto& pass : PASSES) {
            // Rounds up, so that a column begun is counted: for a width of 10 the first pass has
            // (10 - 0 + 7) / 8 = 2 columns, 0 and 8, and the second (10 - 4 + 7) / 8 = 1, column
            // 4.
            deflate_rows((width - pass[0] + pass[2] - 1) / pass[2],
                         (height - pass[1] + pass[3] - 1) / pass[3], Z_NO_FLUSH);
        }
    } else {
        deflate_rows(width, height, Z_NO_FLUSH);
    }
    // All passes share one zlib stream, so it is finished once, after the last of them.
    deflate_rows(0, 0, Z_FINISH);
    deflateEnd(&deflater);
    const QByteArray header = big_endian(width) + big_endian(height) +
                              QByteArray(1, static_cast<char>(bit_depth)) +
                              QByteArray(1, static_cast<char>(colour_type)) + QByteArray(2, 0) +
                              QByteArray(1, interlaced ? 1 : 0);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + png_chunk("IHDR", header) +
           png_chunk("IDAT", compressed) + png_chunk("IEND", {});
}

// The largest resident memory this process has had, in bytes.
std::uint64_t peak_resident_bytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in units of 1024 bytes. It is the peak of the whole process and never
    // falls, so tests run earlier in the same process count too.
    return static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;
}

struct HeavyPhoto {
    const char* name;
    // A function, so that a file is made only when its test runs and not while the table is set up
    // at program start.
    std::function<QByteArray()> make;
    DecodeLimits limits;
};

void PrintTo(const HeavyPhoto& photo, std::ostream* out)
{
    *out << photo.name;
}

// Small files whose decode would take seconds to minutes or gigabytes.
const HeavyPhoto HEAVY_PHOTOS[] = {
    // 704 scans over 1000 × 1000: with limits scaled down to the picture, so
    // that the file is made in a moment (the real limits allow 10× as much).
    {"ScanHeavyProgressiveJpeg", [] { return progressive_jpeg_with_scans(1000, 10); },
     DecodeLimits{.max_scanned_blocks = 1'500'000}},
    {"InterlacedSixteenBitPng", [] { return zero_png(10000, 10000, 16, 6, true); }, {}},
    {"VeryWidePng", [] { return zero_png(999999, 200, 8, 2, false); }, {}},
};

class HeavyPhotoFile : public MadePhotos, public ::testing::WithParamInterface<HeavyPhoto> {};

// The JPEG has 125 × 125 = 15,625 blocks, which 704 scans turn into 11 million block visits
// against a limit of 1.5 million. The interlaced PNG would take 10000 × 10000 × 8 bytes, or 800
// MB, once unpacked.
TEST_P(HeavyPhotoFile, IsRefusedBeforeItsPixelsAreDecoded)
{
    const QByteArray file = GetParam().make();
    EXPECT_LT(file.size(), 5'000'000);
    // Started after the file is made, so that only the refusal is timed.
    const auto start = std::chrono::steady_clock::now();
    try {
        (void)decode_photo({file.begin(), file.end()}, GetParam().limits);
        FAIL() << "a photo too heavy to decode was decoded";
    } catch (const PhotoError& error) {
        EXPECT_NE(std::string(error.what()).find("liian raskas"), std::string::npos)
            << error.what();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_LT(peak_resident_bytes(), DecodeLimits{}.max_held_bytes);
}

INSTANTIATE_TEST_SUITE_P(SmallOnDisk, HeavyPhotoFile, ::testing::ValuesIn(HEAVY_PHOTOS),
                         testing::CaseName());

TEST(DecodeCost, CountsTheScansAndBlocksOfAProgressiveJpeg)
{
    // This test has no fixture to start libvips for it.
    ensure_vips_started();
    const vips::VImage image = vips::VImage::black(640, 480).new_from_image({200, 30, 40});
    void* bytes = nullptr;
    std::size_t size = 0;
    vips_jpegsave_buffer(image.cast(VIPS_FORMAT_UCHAR).get_image(), &bytes, &size, "interlace",
                         TRUE, "subsample_mode", VIPS_FOREIGN_SUBSAMPLE_ON, nullptr);
    const VipsBuffer owned(bytes);
    const DecodeCost cost =
        jpeg_decode_cost(std::span(static_cast<const unsigned char*>(owned.get()), size));
    // 4:2:0: 80 × 60 blocks of luma, 40 × 30 of each chroma, 128 bytes a block.
    EXPECT_EQ(cost.held_bytes, (4800u + 2 * 1200u) * 128u);
    EXPECT_EQ(cost.scans, 10);
    // Interleaved DC scans cover all three; AC scans one component each.
    EXPECT_GT(cost.scanned_blocks, 10u * 1200u);
    EXPECT_LT(cost.scanned_blocks, 10u * 7200u);

    const QByteArray heavy = progressive_jpeg_with_scans(1000, 10);
    const DecodeCost heavy_cost =
        jpeg_decode_cost(std::span(reinterpret_cast<const unsigned char*>(heavy.constData()),
                                   static_cast<std::size_t>(heavy.size())));
    EXPECT_EQ(heavy_cost.scans, 64 * 11);
    // Exact this time: with a single grey component, each of the 704 scans visits all 15,625
    // blocks, 11,000,000 in total.
    EXPECT_EQ(heavy_cost.scanned_blocks, 64u * 11u * 125u * 125u);
}

TEST_F(MadePhotos, SixtyMegapixelJpegLoadsAtReducedSize)
{
    vips::VImage::new_from_file(testing::some_photo().toStdString().c_str())
        .resize(15.0)  // 9000 × 6000
        .jpegsave(path("huge.jpg").c_str(), vips::VImage::option()->set("Q", 80));
    const Photo photo = load_photo(path("huge.jpg"));
    // The full size is still reported although fewer pixels are held.
    EXPECT_EQ(photo.upright_size, (ImageSize{9000, 6000}));
    // An eighth of 9000 is 1125, while a quarter, 2250, would fail.
    EXPECT_LE(photo.pixels.width(), 1200);  // decoded at 1/8, never whole
    EXPECT_GE(extract_palette(photo).size(), 20u);
}

// A wide panorama's preview is only 290 × 29: 1/8 would still cover it, but
// would leave the palette 25,000 pixels to learn from. 1/4 keeps 100,000.
TEST_F(MadePhotos, PanoramaIsReducedNoFurtherThanThePaletteNeeds)
{
    stripes(4000, 400).jpegsave(path("panorama.jpg").c_str());
    // An exact size catches errors both ways: 1/8 would give 500 × 50, and 1/2 would give 2000 ×
    // 200.
    EXPECT_EQ(load_photo(path("panorama.jpg")).pixels.size(), (ImageSize{1000, 100}));
}

}  // namespace
}  // namespace quillory
