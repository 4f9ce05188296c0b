// The core's own image type and what the photo path does with it: cutting,
// turning upright by EXIF orientation, colours by channel layout, and the
// QImages that wrap it.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "drawing/qt_pixel_image.h"
#include "palette/colour_extractor.h"
#include "photo/decode_rules.h"
#include "photo/pixel_image.h"
#include "test_support.h"

namespace quillory {
namespace {

// An image whose rows are `rows` (all as long), one letter a pixel. Each
// pixel of `channels` bytes holds its letter, then the letter plus 1, plus 2
// …, so that a pixel read at the wrong byte shows.
PixelImage lettered(const std::vector<std::string>& rows, int channels)
{
    PixelImage image(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()),
                     channels);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            for (int channel = 0; channel < channels; ++channel) {
                image.row(y)[x * channels + channel] =
                    static_cast<std::uint8_t>(rows[static_cast<std::size_t>(y)][x] + channel);
            }
        }
    }
    return image;
}

// The letters of `image`, row by row; "?" for a pixel whose bytes do not
// follow on from its letter as lettered() wrote them.
std::vector<std::string> letters(const PixelImage& image)
{
    std::vector<std::string> rows;
    for (int y = 0; y < image.height(); ++y) {
        std::string row;
        for (int x = 0; x < image.width(); ++x) {
            const std::uint8_t* pixel = image.row(y) + x * image.channels();
            bool whole = true;
            for (int channel = 1; channel < image.channels(); ++channel) {
                whole = whole && pixel[channel] == pixel[0] + channel;
            }
            row += whole ? static_cast<char>(pixel[0]) : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

struct CutCase {
    const char* name;
    ImageSize size;
    std::vector<std::string> expected;
};

void PrintTo(const CutCase& cut, std::ostream* out)
{
    *out << cut.name;
}

class PixelImageCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(PixelImageCut, KeepsTheTopLeftPixels)
{
    for (const int channels : {1, 3, 4}) {
        PixelImage image = lettered({"abcd", "efgh", "ijkl"}, channels);
        image.cut_to(GetParam().size);
        EXPECT_EQ(letters(image), GetParam().expected) << channels << " channels";
        EXPECT_EQ(image.byte_count(), image.bytes_per_line() * image.height());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, PixelImageCut,
    ::testing::Values(CutCase{"narrower", {3, 3}, {"abc", "efg", "ijk"}},
                      CutCase{"shorter", {4, 2}, {"abcd", "efgh"}},
                      CutCase{"both", {2, 2}, {"ab", "ef"}}, CutCase{"one pixel", {1, 1}, {"a"}},
                      CutCase{"larger changes nothing", {5, 9}, {"abcd", "efgh", "ijkl"}}),
    testing::CaseName());

// A picture as it stands upright, "abc" above "def", and as a camera stores
// it under each EXIF orientation: orientation 6, for one, stores the visual
// right side as the first row and the visual top as the first column.
struct OrientationCase {
    const char* name;
    int orientation;
    std::vector<std::string> stored;
};

void PrintTo(const OrientationCase& orientation, std::ostream* out)
{
    *out << orientation.name;
}

class TurnedUpright : public ::testing::TestWithParam<OrientationCase> {};

TEST_P(TurnedUpright, StandsAsThePictureWasTaken)
{
    for (const int channels : {3, 4}) {
        const PixelImage stored = lettered(GetParam().stored, channels);
        EXPECT_EQ(letters(turned_upright(stored, GetParam().orientation)),
                  (std::vector<std::string>{"abc", "def"}))
            << channels << " channels";
    }
}

INSTANTIATE_TEST_SUITE_P(
    ExifOrientations, TurnedUpright,
    ::testing::Values(OrientationCase{"upright", 1, {"abc", "def"}},
                      OrientationCase{"mirrored", 2, {"cba", "fed"}},
                      OrientationCase{"half round", 3, {"fed", "cba"}},
                      OrientationCase{"upside down mirrored", 4, {"def", "abc"}},
                      OrientationCase{"transposed", 5, {"ad", "be", "cf"}},
                      OrientationCase{"quarter anticlockwise", 6, {"cf", "be", "ad"}},
                      OrientationCase{"transverse", 7, {"fc", "eb", "da"}},
                      OrientationCase{"quarter clockwise", 8, {"da", "eb", "fc"}},
                      OrientationCase{"invalid is upright", 9, {"abc", "def"}}),
    testing::CaseName());

// One picture of three colours (one of them covering half) in each channel
// layout a photo or a decoder holds.
PixelImage three_greys(int channels)
{
    const std::uint8_t greys[] = {40, 40, 90, 200, 40, 40, 90, 200, 40, 40};  // 5 × 2
    PixelImage image(5, 2, channels);
    for (int index = 0; index < 10; ++index) {
        std::uint8_t* pixel = image.data() + index * channels;
        for (int channel = 0; channel < channels; ++channel) pixel[channel] = greys[index];
        if (channels == 4) pixel[3] = 255;
    }
    return image;
}

TEST(ExtractedColours, AreTheSameInEveryChannelLayout)
{
    const std::vector<Rgb> expected{{40, 40, 40}, {90, 90, 90}, {200, 200, 200}};
    for (const int channels : {1, 3, 4}) {
        EXPECT_EQ(extract_colours(three_greys(channels), 3), expected) << channels << " channels";
    }
}

TEST(QtPixelImage, ShowsTheSamePixelsWrappedOrTakenOver)
{
    for (const int channels : {1, 3, 4}) {
        // Three pixels a row: rows of 3, 9 or 12 bytes, not Qt's own 4-byte steps.
        PixelImage image(3, 2, channels);
        for (std::size_t index = 0; index < image.byte_count(); ++index) {
            image.data()[index] = static_cast<std::uint8_t>(10 + 20 * index);
        }
        const auto expected = [&](int x, int y) {
            const std::uint8_t* pixel = image.row(y) + x * channels;
            return channels == 1   ? qRgb(pixel[0], pixel[0], pixel[0])
                   : channels == 3 ? qRgb(pixel[0], pixel[1], pixel[2])
                                   : qRgba(pixel[0], pixel[1], pixel[2], pixel[3]);
        };
        const QImage view = qimage_view(image);
        const QImage taken = to_qimage(PixelImage(image));
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                EXPECT_EQ(view.pixel(x, y), expected(x, y)) << channels << " channels";
                EXPECT_EQ(taken.pixel(x, y), expected(x, y)) << channels << " channels";
            }
        }
    }
    EXPECT_TRUE(qimage_view(PixelImage()).isNull());
    EXPECT_TRUE(to_qimage(PixelImage()).isNull());
}

}  // namespace
}  // namespace quillory
