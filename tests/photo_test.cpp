/*
 * Tests how a photo file becomes upright pixels, a preview and a colour palette, and how a file
 * that cannot be used is refused. The tests on made files put a known image, or bytes spoiled on
 * purpose, into a temporary folder and pass the path to load_photo. The Photo that comes back
 * feeds extract_palette and make_preview, whose results are compared with values worked out from
 * the image. The EXIF and PNG checks skip the files and hand bytes in memory straight to
 * exif_orientation and png_is_cut_short. The last group takes shared photos through the whole
 * path.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <vips/vips8>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <tuple>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "drawing/qt_pixel_image.h"
#include "imaging.h"
#include "palette/colour_extractor.h"
#include "palette/palette.h"
#include "photo/decode_rules.h"
#include "photo/jpeg_decoding.h"
#include "test_support.h"
#include "vips_runtime.h"

namespace quillory {
namespace {

using testing::encoded;
using testing::test_photo;
using testing::write_file;

class PhotoFiles : public ::testing::Test {
protected:
    // Test bodies build vips::VImage pictures themselves before load_photo is called, so libvips
    // must be running from the moment the fixture exists.
    PhotoFiles() { ensure_vips_started(); }

    QString path(const QString& name) const { return folder_.filePath(name); }

    QString save(const QString& name, const QByteArray& bytes) const
    {
        write_file(path(name), bytes);
        return path(name);
    }

    // Goes through the file rather than handing over pixels, so a palette checked here covers
    // decoding as well as colour extraction.
    static Palette palette_of(const QString& file)
    {
        return extract_palette(load_photo(file.toStdString()));
    }

private:
    // GoogleTest makes a new fixture for each test, so each has an empty folder of its own and
    // names such as "turned.jpg" can be used again. The folder is deleted with the fixture.
    QTemporaryDir folder_;
};

// The whole image is filled with `right` first, then columns 0 to 144 are overwritten with `left`,
// which gives two equal halves of 145 columns. A colour with alpha needs a format that stores it:
// the default RGB32 has none.
QImage split_image(QColor left, QColor right, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(290, 100, format);
    image.fill(right);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width() / 2; ++x) image.setPixelColor(x, y, left);
    }
    return image;
}

// The loader modules (HEIF, JPEG XL, ImageMagick, …) cost most of libvips'
// start-up and no photo reaches them; programs the studio opens must not
// inherit the setting that keeps them out.
TEST(PhotoDecoding, StartsWithoutLoaderModulesAndLeavesTheEnvironmentAsItWas)
{
    // The check at the end means something only if the variable was unset to begin with.
    ASSERT_EQ(qgetenv("VIPSHOME"), QByteArray());
    warm_up_imaging();
    EXPECT_EQ(vips_type_find("VipsOperation", "heifload"), 0u);
    EXPECT_EQ(vips_type_find("VipsOperation", "magickload"), 0u);
    // vips_type_find gives 0 for an unknown name, so a loader that must be present shows that the
    // two zeros above come from absent loaders and not from a lookup that finds nothing.
    EXPECT_NE(vips_type_find("VipsOperation", "jpegload_buffer"), 0u);
    // Asks whether the variable exists at all: one left behind with an empty value would pass a
    // comparison with an empty QByteArray.
    EXPECT_FALSE(qEnvironmentVariableIsSet("VIPSHOME"));
}

TEST_F(PhotoFiles, TwoColourImageGivesExactlyThoseColoursLargestFirst)
{
    QImage image = split_image(QColor(200, 30, 40), QColor(20, 60, 180));
    // The halves are equal, which would leave the order of the palette open. Turning column 150
    // red makes it 146 columns against 144, so red has to come first.
    for (int y = 0; y < 100; ++y) image.setPixelColor(150, y, QColor(200, 30, 40));
    const Palette palette = palette_of(save("two.png", encoded(image, "PNG")));
    EXPECT_EQ(palette, (Palette{{200, 30, 40}, {20, 60, 180}}));
}

TEST_F(PhotoFiles, FullyTransparentPixelsAreNoColourOfThePicture)
{
    // The right half has alpha 0 but still carries magenta in its colour channels, so a reader
    // that ignored alpha would report a second colour.
    const QImage image =
        split_image(QColor(30, 160, 60), QColor(255, 0, 255, 0), QImage::Format_ARGB32);
    const Palette palette = palette_of(save("half.png", encoded(image, "PNG")));
    EXPECT_EQ(palette, (Palette{{30, 160, 60}}));
}

TEST_F(PhotoFiles, ExifOrientationTurnsThePreviewUpright)
{
    vips::VImage wide = vips::VImage::black(400, 200).new_from_image({90, 120, 200});
    // Metadata may be set only on an image nobody else shares, hence the copy before the
    // orientation is written.
    wide = wide.cast(VIPS_FORMAT_UCHAR).copy();
    // Orientation 6 asks for a quarter turn when shown, so the stored 400 × 200 becomes 200 × 400.
    wide.set(VIPS_META_ORIENTATION, 6);
    wide.jpegsave(path("turned.jpg").toStdString().c_str());

    const Photo photo = load_photo(path("turned.jpg").toStdString());
    EXPECT_EQ(photo.upright_size, (ImageSize{200, 400}));
    EXPECT_EQ(photo.pixels.size(), (ImageSize{200, 400}));
    // The preview keeps the upright proportions: 290 wide gives 290 * 400 / 200 = 580 high.
    // Without the turn, that width would go with a height of 145.
    EXPECT_EQ(make_preview(photo).size(), QSize(290, 580));
}

// The number of values in `colour` sets the number of bands, so three values give an RGB image.
vips::VImage flat(int width, int height, std::vector<double> colour)
{
    return vips::VImage::black(width, height).new_from_image(colour).cast(VIPS_FORMAT_UCHAR);
}

// Four quadrants of different colours, stored as each EXIF orientation says
// they are to be turned and mirrored: decoded, they stand as libvips turns
// them upright.
class ExifOrientation : public PhotoFiles, public ::testing::WithParamInterface<int> {};

TEST_P(ExifOrientation, DecodesUprightAsLibvipsTurnsIt)
{
    // Red and green above blue and near-white, 400 × 200 in all. With no two quadrants alike, each
    // of the eight orientations gives a different arrangement, so a wrong turn or mirroring cannot
    // pass.
    const vips::VImage top = flat(200, 100, {220, 30, 40})
                                 .join(flat(200, 100, {30, 200, 40}), VIPS_DIRECTION_HORIZONTAL);
    const vips::VImage bottom =
        flat(200, 100, {30, 40, 220})
            .join(flat(200, 100, {240, 240, 240}), VIPS_DIRECTION_HORIZONTAL);
    vips::VImage quadrants = top.join(bottom, VIPS_DIRECTION_VERTICAL).copy();
    quadrants.set(VIPS_META_ORIENTATION, GetParam());
    const std::string file = path("turned.jpg").toStdString();
    // High quality keeps the JPEG's own colour errors small beside the tolerance used below.
    quadrants.jpegsave(file.c_str(), vips::VImage::option()->set("Q", 95));

    const Photo photo = load_photo(file);
    const QImage decoded = qimage_view(photo.pixels);
    // The reference comes from the same file, so compression losses are in both pictures and only
    // the decoding and turning can differ.
    const vips::VImage upright = vips::VImage::new_from_file(file.c_str()).autorot();
    // Stops here on a wrong size, since the points below are computed from `decoded` but also read
    // from `upright`.
    ASSERT_EQ(decoded.size(), QSize(upright.width(), upright.height()));
    // The quarter points are the quadrants' centres, for 400 × 200 (100,50), (300,50), (100,150)
    // and (300,150), far from the borders where JPEG blends neighbouring colours.
    for (const auto& [x, y] : {std::pair{1, 1}, {3, 1}, {1, 3}, {3, 3}}) {
        const QPoint at(decoded.width() * x / 4, decoded.height() * y / 4);
        const std::vector<double> expected = upright.getpoint(at.x(), at.y());
        const QRgb wanted = qRgb(static_cast<int>(expected[0]), static_cast<int>(expected[1]),
                                 static_cast<int>(expected[2]));
        EXPECT_LE(std::ranges::max(testing::channel_differences(decoded.pixel(at), wanted)), 8)
            << "at " << at.x() << "," << at.y();
    }
}

// The end of Range is exclusive, so this runs orientations 1 to 8.
INSTANTIATE_TEST_SUITE_P(OneToEight, ExifOrientation, ::testing::Range(1, 9));

// EXIF data with an orientation entry of `type` holding `value`, in
// little-endian ("II") or big-endian ("MM") byte order.
std::vector<unsigned char> exif_block(bool intel, std::uint16_t type, std::uint16_t value)
{
    std::vector<unsigned char> block{'E', 'x', 'i', 'f', 0, 0};
    // Appends the lowest `size` bytes of `number` in the chosen order: put(0x0112, 2) writes 12 01
    // for Intel order and 01 12 otherwise.
    const auto put = [&](std::uint32_t number, int size) {
        for (int index = 0; index < size; ++index) {
            const int shift = 8 * (intel ? index : size - 1 - index);
            block.push_back(static_cast<unsigned char>(number >> shift));
        }
    };
    block.insert(block.end(), 2, intel ? 'I' : 'M');
    put(42, 2);
    // Offsets count from the byte order mark, not from "Exif": 2 bytes of mark, 2 for the 42 and 4
    // for this offset make 8.
    put(8, 4);  // the first directory, right after this header
    put(1, 2);  // of one entry
    // The tag number of the orientation entry.
    put(0x0112, 2);
    put(type, 2);
    // One value follows. It sits in the first two bytes of a four-byte field, and the zero after
    // it fills the rest.
    put(1, 4);
    put(value, 2);
    put(0, 2);
    return block;
}

struct ExifCase {
    const char* name;
    std::vector<unsigned char> app1;
    int orientation;
};

// GoogleTest finds this by argument type and prints the case's name instead of a dump of its
// bytes.
void PrintTo(const ExifCase& exif, std::ostream* out)
{
    *out << exif.name;
}

class ExifParsing : public ::testing::TestWithParam<ExifCase> {};

TEST_P(ExifParsing, FindsTheOrientationOrTakesItAsUpright)
{
    EXPECT_EQ(exif_orientation(GetParam().app1), GetParam().orientation);
}

std::vector<unsigned char> cut(std::vector<unsigned char> bytes, std::size_t size)
{
    bytes.resize(size);
    return bytes;
}

// A whole block is 28 bytes, with the value field at 24 to 27. Cutting to 25 splits the value, and
// cutting to 10 ends just before the directory offset. Whatever cannot be read gives 1, upright,
// but a readable 9 comes back as 9, so callers can receive numbers outside 1 to 8.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExifParsing,
    ::testing::Values(ExifCase{"little_endian", exif_block(true, 3, 6), 6},
                      ExifCase{"big_endian", exif_block(false, 3, 8), 8},
                      ExifCase{"not_a_short", exif_block(true, 4, 6), 1},
                      ExifCase{"beyond_eight_as_written", exif_block(true, 3, 9), 9},
                      ExifCase{"cut_in_the_entry", cut(exif_block(true, 3, 6), 25), 1},
                      ExifCase{"cut_in_the_header", cut(exif_block(false, 3, 6), 10), 1},
                      ExifCase{"xmp_not_exif", {'h', 't', 't', 'p', ':', '/', '/'}, 1}),
    testing::CaseName());

// A JPEG whose frame header claims `side` × `side` pixels: its data then
// ends long before the image does.
QByteArray claiming_larger_size(QByteArray jpeg, int side)
{
    // The marker of a baseline frame; a progressive one starts with ff c2 and would not be found.
    // After it come two bytes of length and one of precision, so height is at +5 and width at +7,
    // high byte first: 14142 is stored as 37 3e.
    const qsizetype frame = jpeg.indexOf("\xff\xc0");
    for (const qsizetype at : {frame + 5, frame + 7}) {
        jpeg[at] = static_cast<char>(side >> 8);
        jpeg[at + 1] = static_cast<char>(side & 0xff);
    }
    return jpeg;
}

// A whole JPEG that lacks only its end marker, or part of it, loads whatever
// the decoder happens to read ahead.
class WithoutEndMarker : public PhotoFiles,
                         public ::testing::WithParamInterface<std::tuple<bool, int>> {};

TEST_P(WithoutEndMarker, LoadsAllTheSame)
{
    const auto [progressive, cut] = GetParam();
    // One flat colour, so the palette must have exactly one entry; image areas filled with another
    // colour for want of data could add a second.
    const vips::VImage image = vips::VImage::black(640, 480).new_from_image({200, 30, 40});
    const std::string whole = path("whole.jpg").toStdString();
    image.cast(VIPS_FORMAT_UCHAR)
        .jpegsave(whole.c_str(), vips::VImage::option()->set("interlace", progressive));
    QFile file(QString::fromStdString(whole));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Makes sure that chopping one or two bytes takes only the end marker and no image data.
    ASSERT_TRUE(bytes.endsWith("\xff\xd9"));
    EXPECT_EQ(palette_of(save("cut.jpg", bytes.chopped(cut))).size(), 1u);
}

// "baseline_without_1_bytes", …
std::string end_marker_case_name(const ::testing::TestParamInfo<std::tuple<bool, int>>& info)
{
    // Test names may hold only letters, digits and underscores.
    return std::string(std::get<0>(info.param) ? "progressive" : "baseline") + "_without_" +
           std::to_string(std::get<1>(info.param)) + "_bytes";
}

INSTANTIATE_TEST_SUITE_P(BaselineOrProgressive, WithoutEndMarker,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(1, 2)),
                         end_marker_case_name);

QByteArray some_jpeg()
{
    return encoded(split_image(Qt::red, Qt::blue), "JPG");
}

QByteArray some_png()
{
    return encoded(split_image(Qt::red, Qt::blue), "PNG");
}

// Where each chunk of type `type` in `png` ends, in bytes from the file's start.
std::vector<qsizetype> png_chunk_ends(const QByteArray& png, const char* type)
{
    std::vector<qsizetype> ends;
    // Starts after the 8-byte signature. A chunk is its data plus 12 bytes for length, type and
    // CRC, so an IHDR at 8 with 13 bytes of data ends at 33. The condition keeps the reads of
    // length and type inside the file.
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const auto length = static_cast<qsizetype>(qFromBigEndian<quint32>(png.constData() + at));
        const bool wanted = png.mid(at + 4, 4) == type;
        at += 12 + length;
        if (wanted) ends.push_back(at);
    }
    return ends;
}

// A file that cannot be used, made at `path` by `make`.
struct BadFile {
    const char* name;
    std::function<void(const QString& path)> make;
    const char* reason;  // a word the description must contain, or all of it
};

void PrintTo(const BadFile& file, std::ostream* out)
{
    *out << file.name;
}

// The name serves as file name too, so its suffix is what the file pretends to be. The short
// reasons are Finnish for not found, empty, "JPEG or PNG", folder, named pipe and device file; the
// long one says the file is incomplete and its image data ends midway.
const BadFile BAD_FILES[] = {
    {"missing.jpg", [](const QString&) {}, "ei löydy"},
    {"empty.jpg", [](const QString& path) { write_file(path, {}); }, "tyhjä"},
    {"text.jpg", [](const QString& path) { write_file(path, "these are no pixels\n"); },
     "JPEG- tai PNG"},
    {"picture.gif",
     [](const QString& path) {
         write_file(path,
                    QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACwAAAAAAQABAAACAkQBADs="));
     },
     "JPEG- tai PNG"},
    {"folder.png", [](const QString& path) { QDir().mkdir(path); }, "kansio"},
    // A named pipe would block an open until someone writes into it.
    {"pipe.jpg", [](const QString& path) { ::mkfifo(QFile::encodeName(path).constData(), 0600); },
     "nimetty putki"},
    {"device.png", [](const QString& path) { QFile::link("/dev/zero", path); }, "laitetiedosto"},
    {"cut.jpg",
     [](const QString& path) {
         const QByteArray jpeg = some_jpeg();
         write_file(path, jpeg.left(jpeg.size() / 2));
     },
     "Kuvaa ei voitu lukea: tiedosto on vajaa, sen kuvadata loppuu kesken."},
    {"cut.png",
     [](const QString& path) {
         const QByteArray png = some_png();
         write_file(path, png.left(png.size() / 2));
     },
     "Kuvaa ei voitu lukea: tiedosto on vajaa, sen kuvadata loppuu kesken."},
    // A writer stopped between two chunks of the image data.
    {"cut_between_chunks.png",
     [](const QString& path) {
         const QByteArray png = some_png();
         // Ends exactly after the first IDAT, so no chunk is broken and the fault shows only in
         // what never follows.
         write_file(path, png.left(png_chunk_ends(png, "IDAT").front()));
     },
     "Kuvaa ei voitu lukea: tiedosto on vajaa, sen kuvadata loppuu kesken."},
    {"claims_more.jpg",
     [](const QString& path) { write_file(path, claiming_larger_size(some_jpeg(), 14142)); },
     "Kuvaa ei voitu lukea: tiedosto on vajaa, sen kuvadata loppuu kesken."},
};

class UnusableFile : public PhotoFiles, public ::testing::WithParamInterface<BadFile> {};

TEST_P(UnusableFile, FailsWithADescription)
{
    GetParam().make(path(GetParam().name));
    try {
        (void)load_photo(path(GetParam().name).toStdString());
        FAIL() << "loaded " << GetParam().name;
    } catch (const PhotoError& error) {
        // A whole sentence is the whole message: no decoder's words follow it.
        const std::string reason = GetParam().reason;
        // The final full stop decides how strictly a row is checked: with it the message must be
        // equal, without it the words need only occur somewhere. Adding a full stop to a row's
        // reason therefore changes the test.
        if (reason.ends_with('.')) {
            EXPECT_EQ(error.what(), reason);
        } else {
            EXPECT_NE(std::string(error.what()).find(reason), std::string::npos) << error.what();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, UnusableFile, ::testing::ValuesIn(BAD_FILES), testing::CaseName());

// A PNG of a signature, IHDR, IDAT and IEND (12 bytes: length, name and CRC),
// changed by each row.
TEST(PngCutShort, WhenAChunkRunsPastTheEndOfTheFile)
{
    const QByteArray png = some_png();
    const qsizetype iend = png.size() - 12;
    // The signature alone counts as cut although no chunk is broken, because IEND was never
    // reached, while bytes after IEND do not matter. The length 7fffffff is 2147483647, and adding
    // a chunk's 12 other bytes to it would overflow a signed 32-bit sum.
    const struct {
        const char* change;
        QByteArray file;
        bool cut_short;
    } cases[] = {
        {"whole", png, false},
        {"only IEND missing", png.left(iend), true},
        {"the signature alone", png.left(8), true},
        {"bytes after IEND", png + QByteArray(5, 'x'), false},
        {"IEND's CRC cut", png.left(png.size() - 1), true},
        {"cut in the image data", png.left(png.size() / 2), true},
        {"cut in IEND's length", png.left(iend + 2), true},
        {"the signature cut", png.left(5), true},
        {"a chunk claiming more than the file",
         png.left(iend) + QByteArray::fromHex("7fffffff") + "IDAT", true},
    };
    for (const auto& row : cases) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(row.file.constData());
        EXPECT_EQ(png_is_cut_short({bytes, static_cast<std::size_t>(row.file.size())}),
                  row.cut_short)
            << row.change;
    }
}

class TestPhoto : public ::testing::TestWithParam<const char*> {};

TEST_P(TestPhoto, GivesAPreviewAndARepeatablePaletteOfDistinctColours)
{
    if (const QString missing = testing::missing_test_photos(); !missing.isEmpty()) {
        GTEST_SKIP() << missing.toStdString();
    }
    const std::string file = test_photo(GetParam()).toStdString();
    const Photo photo = load_photo(file);
    const ImageSize shown = preview_size(photo.upright_size.width, photo.upright_size.height);
    const QSize preview(shown.width, shown.height);
    EXPECT_EQ(make_preview(photo).size(), preview);
    // On a screen of twice the pixels, twice as many each way, for a sharp preview.
    const QImage sharp = make_preview(photo, 2.0);
    EXPECT_EQ(sharp.size(), preview * 2);
    // The image carries its pixel ratio, so twice the pixels still take up the same space in the
    // window.
    EXPECT_EQ(sharp.deviceIndependentSize(), QSizeF(preview));
    EXPECT_GE(photo.pixels.width(), preview.width());  // never resampled from fewer pixels
    // For a preview 290 wide, the decoded pixels may be 290 to 1160 wide: enough for the sharp
    // preview's 580 or less, but a large photo must already have been reduced by load_photo.
    EXPECT_LE(photo.pixels.width(), 2 * 2 * preview.width());
    const Palette palette = extract_palette(photo);
    EXPECT_GE(palette.size(), 20u);
    EXPECT_LE(palette.size(), 50u);
    // Decodes the file again instead of reusing `photo`, so loading and extraction both have to be
    // repeatable.
    EXPECT_EQ(extract_palette(load_photo(file)), palette);
}

INSTANTIATE_TEST_SUITE_P(Shared, TestPhoto,
                         ::testing::Values("astronaut.png", "coffee.png", "Wood.jpg",
                                           "Picture_0B_by_freespace.jpg",
                                           "picosdeeuropa_by_Aitzol_Berasategi.jpg",
                                           "seeding_by_Clements_Engelhardt.jpg"),
                         [](const auto& info) {
                             // Keeps the part before the first dot or underscore, as in "Picture"
                             // for "Picture_0B_by_freespace.jpg". Test names must be unique, so a
                             // photo added to the list has to differ in that part.
                             std::string name = info.param;
                             return name.substr(0, name.find_first_of("._"));
                         });

}  // namespace
}  // namespace quillory
