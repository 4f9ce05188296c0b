#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <vips/vips8>

#include <array>
#include <chrono>
#include <cstdint>

#include "palette.h"
#include "photo.h"
#include "test_support.h"
#include "vips_bridge.h"

namespace quillory {
namespace {

using testing::test_photo;
using testing::write_file;

// Images made here with libvips, from small beginnings, to be read back.
class MadePhotos : public ::testing::Test {
protected:
    MadePhotos() { ensure_vips_started(); }

    std::string path(const QString& name) const { return folder_.filePath(name).toStdString(); }

    // Three vertical stripes: red, green, blue.
    static vips::VImage stripes(int width, int height)
    {
        const vips::VImage x = vips::VImage::xyz(width, height)[0];
        const vips::VImage third = x / (width / 3.0);
        const vips::VImage red = (third < 1).ifthenelse(std::vector<double>{220, 30, 40},
                                                        std::vector<double>{0, 0, 0});
        const vips::VImage green = ((third >= 1) & (third < 2))
                                       .ifthenelse(std::vector<double>{30, 180, 60},
                                                   std::vector<double>{0, 0, 0});
        const vips::VImage blue = (third >= 2).ifthenelse(std::vector<double>{20, 50, 200},
                                                          std::vector<double>{0, 0, 0});
        return (red + green + blue)
            .cast(VIPS_FORMAT_UCHAR)
            .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    }

    // The palette of a file, which must load.
    Palette palette_of(const std::string& file) const
    {
        return extract_palette(load_photo(file));
    }

private:
    QTemporaryDir folder_;
};

bool near(Rgb colour, Rgb expected, int tolerance)
{
    return std::abs(colour.red - expected.red) <= tolerance &&
           std::abs(colour.green - expected.green) <= tolerance &&
           std::abs(colour.blue - expected.blue) <= tolerance;
}

TEST_F(MadePhotos, PathWithSpacesAndNonAsciiLettersWorks)
{
    QDir(QString::fromStdString(path({}))).mkdir("kuvat ja värit");
    const std::string file = path("kuvat ja värit/Mäki öinen Ärrä.png");
    stripes(90, 30).pngsave(file.c_str());
    EXPECT_EQ(palette_of(file).size(), 3u);
}

TEST_F(MadePhotos, EveryKindOfJpegAndPngGivesItsColours)
{
    const vips::VImage image = stripes(300, 60);
    image.jpegsave(path("progressive.jpg").c_str(),
                   vips::VImage::option()->set("interlace", true)->set("Q", 95));
    image.colourspace(VIPS_INTERPRETATION_B_W).jpegsave(path("grey.jpg").c_str());
    image.icc_export(vips::VImage::option()->set("output_profile", "cmyk"))
        .jpegsave(path("cmyk.jpg").c_str());
    (image.cast(VIPS_FORMAT_USHORT) * 257)
        .cast(VIPS_FORMAT_USHORT)
        .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_RGB16))
        .pngsave(path("sixteen.png").c_str(), vips::VImage::option()->set("bitdepth", 16));

    const Palette progressive = palette_of(path("progressive.jpg"));
    EXPECT_TRUE(std::ranges::any_of(progressive, [](Rgb c) { return near(c, {220, 30, 40}, 8); }));
    for (const Rgb& grey : palette_of(path("grey.jpg"))) {
        EXPECT_TRUE(grey.red == grey.green && grey.green == grey.blue);
    }
    const Palette cmyk = palette_of(path("cmyk.jpg"));
    EXPECT_TRUE(std::ranges::any_of(cmyk, [](Rgb c) { return near(c, {220, 30, 40}, 40); }));
    const Palette sixteen = palette_of(path("sixteen.png"));
    EXPECT_EQ(sixteen.size(), 3u);
    EXPECT_TRUE(std::ranges::any_of(sixteen, [](Rgb c) { return near(c, {30, 180, 60}, 1); }));
}

TEST_F(MadePhotos, IndexedPngWithTransparencyLosesItsHiddenColour)
{
    vips::VImage image = stripes(120, 40);
    const vips::VImage alpha = (vips::VImage::xyz(120, 40)[0] < 80).ifthenelse(255, 0);
    image.bandjoin(alpha.cast(VIPS_FORMAT_UCHAR))
        .pngsave(path("indexed.png").c_str(), vips::VImage::option()->set("palette", true));
    const Palette palette = palette_of(path("indexed.png"));
    EXPECT_FALSE(std::ranges::any_of(palette, [](Rgb c) { return near(c, {20, 50, 200}, 30); }));
    EXPECT_GE(palette.size(), 2u);
}

TEST_F(MadePhotos, WideGamutProfileIsConvertedToSrgb)
{
    // Pure red stored as Display P3 pixels is (234, 51, 35) before conversion.
    const vips::VImage red = vips::VImage::black(60, 40)
                                 .new_from_image({255, 0, 0})
                                 .cast(VIPS_FORMAT_UCHAR)
                                 .copy(vips::VImage::option()->set("interpretation",
                                                                   VIPS_INTERPRETATION_sRGB));
    red.icc_export(vips::VImage::option()->set("output_profile", "p3"))
        .jpegsave(path("p3.jpg").c_str(), vips::VImage::option()->set("Q", 100));
    const Palette palette = palette_of(path("p3.jpg"));
    ASSERT_EQ(palette.size(), 1u);
    EXPECT_TRUE(near(palette[0], {255, 0, 0}, 12));
}

TEST_F(MadePhotos, TinyAndExtremeShapesStillGiveAPreview)
{
    vips::VImage::black(1, 1).new_from_image({10, 200, 30}).cast(VIPS_FORMAT_UCHAR)
        .pngsave(path("dot.png").c_str());
    stripes(4000, 10).pngsave(path("strip.png").c_str());
    stripes(16, 9996).pngsave(path("sliver.png").c_str());  // found by fuzzing

    const Photo dot = load_photo(path("dot.png"));
    EXPECT_EQ(extract_palette(dot), (Palette{{10, 200, 30}}));
    EXPECT_EQ(make_preview(dot).size(), QSize(290, 290));
    EXPECT_EQ(make_preview(load_photo(path("strip.png"))).size(), QSize(290, 1));
    EXPECT_EQ(make_preview(load_photo(path("sliver.png"))).size(), QSize(1, 580));
}

std::uint32_t crc32(const QByteArray& bytes)
{
    std::uint32_t crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= static_cast<std::uint8_t>(byte);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray big_endian(std::uint32_t value)
{
    QByteArray bytes(4, '\0');
    for (int index = 0; index < 4; ++index) bytes[index] = static_cast<char>(value >> (24 - 8 * index));
    return bytes;
}

QByteArray png_chunk(const QByteArray& type, const QByteArray& data)
{
    return big_endian(static_cast<std::uint32_t>(data.size())) + type + data +
           big_endian(crc32(type + data));
}

// A well-formed PNG whose header claims 60,000 × 60,000 pixels.
QByteArray decompression_bomb()
{
    const QByteArray header = big_endian(60000) + big_endian(60000) + QByteArray("\x08\x02\0\0\0", 5);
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
        EXPECT_NE(std::string(error.what()).find("liian suuri"), std::string::npos) << error.what();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST_F(MadePhotos, SixtyMegapixelJpegLoadsAtReducedSize)
{
    vips::VImage::new_from_file(test_photo("coffee.png").toStdString().c_str())
        .resize(15.0)  // 9000 × 6000
        .jpegsave(path("huge.jpg").c_str(), vips::VImage::option()->set("Q", 80));
    const Photo photo = load_photo(path("huge.jpg"));
    EXPECT_EQ(photo.upright_size, QSize(9000, 6000));
    EXPECT_LE(photo.pixels.width(), 1200);  // decoded at 1/8, never whole
    EXPECT_GE(extract_palette(photo).size(), 20u);
}

}  // namespace
}  // namespace quillory
