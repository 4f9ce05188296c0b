// Print-size PNGs drawn a band at a time on several threads: the same
// pixels as the whole raster drawn at once, one valid zlib stream, and a
// failure in any band thrown to the caller with no file left behind.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <thread>

#include "base/app_constants.h"
#include "base/byte_reading.h"
#include "drawing/shape_rasteriser.h"
#include "drawing/turtle_screen.h"
#include "files/atomic_file_writer.h"
#include "files/banded_png.h"
#include "files/recipe_rendering.h"
#include "files/zlib_inflation.h"
#include "recipe/recipe.h"

namespace quillory {
namespace {

std::unique_ptr<TurtleScreen> drawn(const std::string& style, const std::string& parameter)
{
    Recipe recipe;
    recipe.style = style;
    recipe.parameter = parameter;
    recipe.seed = 2026;
    recipe.palette = {{200, 30, 40}, {20, 90, 200}, {240, 200, 10}, {30, 160, 70}};
    auto screen = std::make_unique<TurtleScreen>(recipe.width, recipe.height, CANVAS_BG,
                                                 TurtleScreen::DisplayListOnly{});
    screen->set_auto_refresh(false);
    draw_recipe(*screen, recipe);
    return screen;
}

// The reference: the whole raster drawn at once, every shape in order.
QImage whole_raster(const TurtleScreen& screen, int scale)
{
    QImage raster(screen.width() * scale, screen.height() * scale, QImage::Format_RGB32);
    raster.setDevicePixelRatio(scale);
    const Rgb background = screen.background();
    raster.fill(QColor(background.red, background.green, background.blue));
    ShapeRasteriser rasteriser(raster, screen.width(), screen.height());
    for (const Shape& shape : screen.display_list()) rasteriser.draw(shape);
    raster.setDevicePixelRatio(1);
    return raster;
}

// The PNG's IDAT chunks joined: its one zlib stream.
std::string picture_data_of(const QByteArray& png)
{
    ByteReader reader(std::span(reinterpret_cast<const unsigned char*>(png.constData()),
                                static_cast<std::size_t>(png.size())));
    std::string joined;
    reader.skip(8);  // the signature
    while (const std::optional<std::uint32_t> length = reader.u32_be()) {
        const std::optional<std::string_view> type = reader.text(4);
        const std::optional<std::string_view> data = reader.text(*length);
        if (!type || !data || !reader.skip(4)) break;  // a chunk cut short
        if (*type == "IDAT") joined += *data;
    }
    return joined;
}

struct BandedCase {
    const char* style;
    const char* parameter;
    int scale;
    int threads;
    int band_rows;
};

std::ostream& operator<<(std::ostream& out, const BandedCase& row)
{
    return out << row.style << ' ' << row.parameter << " at " << row.scale << "×, " << row.threads
               << " threads, bands of " << row.band_rows << " rows";
}

class BandedPng : public ::testing::TestWithParam<BandedCase> {};

TEST_P(BandedPng, HasTheWholeRastersPixelsInOneValidZlibStream)
{
    const BandedCase& row = GetParam();
    const std::unique_ptr<TurtleScreen> drawing = drawn(row.style, row.parameter);
    const TurtleScreen& screen = *drawing;
    const QByteArray png =
        drawing_png(screen, row.scale, "", {.threads = row.threads, .band_rows = row.band_rows});

    // Inflated strictly (its Adler-32 checked) to exactly one filter byte
    // and three bytes a pixel for each row.
    const int width = screen.width() * row.scale;
    const int height = screen.height() * row.scale;
    const std::size_t row_bytes = 1 + 3 * static_cast<std::size_t>(width);
    const std::optional<std::string> rows =
        inflated_start(picture_data_of(png), row_bytes * height + 1);
    ASSERT_TRUE(rows.has_value()) << "the zlib stream is broken or ends early";
    EXPECT_EQ(rows->size(), row_bytes * height);

    const QImage decoded = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(decoded.size(), QSize(width, height));
    EXPECT_TRUE(decoded == whole_raster(screen, row.scale));
}

// Every style; pictures of one band and of several, heights a multiple of
// the band's and not; a thread, as many as this machine's cores and more.
INSTANTIATE_TEST_SUITE_P(
    StylesScalesAndThreads, BandedPng,
    ::testing::Values(BandedCase{"Dot Art", "100", 1, 1, 256},
                      BandedCase{"Dot Art", "400", 2, 2, 256},
                      BandedCase{"Circle Art", "7", 1, 2, 256},
                      BandedCase{"Circle Art", "14", 2, 3, 96},
                      BandedCase{"Random Walk Art", "A2", 1, 1, 1024},  // one band, taller
                      BandedCase{"Random Walk Art", "A2", 1, 4, 175},   // as exported at 1 ×
                      BandedCase{"Random Walk Art", "A2", 1, 2, 1024},
                      BandedCase{"Random Walk Art", "A2", 2, 2, 700},  // two bands exactly
                      BandedCase{"Random Walk Art", "A2", 3, 2, 256},
                      BandedCase{"Random Walk Art", "A4", 4, 2, 256}));

struct BandingCase {
    int height;
    int band_rows;
    int bands;
};

// A short picture is cut into four bands alike (the last a little shorter
// when four do not divide it), a thread for each whatever the cores; a
// taller one into bands of the usual rows on every core.
TEST(PngBanding, CutsAShortPictureInFourBandsOnAThreadEachAndATallOneInUsualBands)
{
    const int machine = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    const int usual_rows = Banding{}.band_rows;
    const BandingCase cases[] = {
        {1, 1, 1},
        {700, 175, 4},  // the frame at 1 ×
        {701, 176, 4},
        {4 * usual_rows, usual_rows, 4},
        {4 * usual_rows + 1, usual_rows, 5},
        {1400, usual_rows, 6},  // the frame at 2 ×
    };
    for (const BandingCase& row : cases) {
        const Banding banding = png_banding_for(row.height);
        EXPECT_EQ(banding.band_rows, row.band_rows) << row.height << " rows";
        EXPECT_EQ((row.height + banding.band_rows - 1) / banding.band_rows, row.bands)
            << row.height << " rows";
        EXPECT_EQ(banding.threads, row.bands <= 4 ? 4 : machine) << row.height << " rows";
    }
}

// Rows filtered against the row above, each byte wrapping below zero, and
// rows so wide that zlib is handed one at a time: the pixels come back.
TEST(BandedPng, KeepsPixelsOfRowsDarkerThanTheOnesAboveAndWiderThanAChunk)
{
    constexpr int WIDTH = 30'000;  // 90,000 bytes a row
    constexpr int HEIGHT = 7;
    const QRgb colours[] = {qRgb(255, 255, 255), qRgb(0, 1, 254), qRgb(254, 0, 1)};
    const auto colour_at = [&](int x, int y) { return colours[(x + y) % 3]; };
    const DrawBand stripes = [&](QImage& band, int first_row) {
        for (int y = 0; y < band.height(); ++y) {
            auto* pixels = reinterpret_cast<QRgb*>(band.scanLine(y));
            for (int x = 0; x < WIDTH; ++x) pixels[x] = colour_at(x, first_row + y);
        }
    };
    const QByteArray png = banded_png(WIDTH, HEIGHT, {}, stripes, {.threads = 2, .band_rows = 3});

    const QImage decoded = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(decoded.size(), QSize(WIDTH, HEIGHT));
    QImage expected(WIDTH, HEIGHT, QImage::Format_RGB32);
    stripes(expected, 0);
    EXPECT_TRUE(decoded == expected);
}

// A band drawer that fails at one band, counting the bands it was asked for.
struct FailingAt {
    int failing_row;
    std::atomic<int>* drawn;
    void operator()(QImage& band, int first_row) const
    {
        ++*drawn;
        if (first_row == failing_row) throw std::bad_alloc();
        band.fill(Qt::white);
    }
};

class BandFailure : public ::testing::TestWithParam<int> {};

TEST_P(BandFailure, IsThrownToTheCallerAndStopsTheOtherBands)
{
    constexpr int BAND_ROWS = 10;
    constexpr int BANDS = 200;
    std::atomic<int> drawn = 0;
    const FailingAt failing{GetParam() * BAND_ROWS, &drawn};
    EXPECT_THROW((void)banded_png(50, BANDS * BAND_ROWS, {}, failing,
                                  {.threads = 2, .band_rows = BAND_ROWS}),
                 std::bad_alloc);
    if (GetParam() == 0) {
        EXPECT_LT(drawn.load(), BANDS / 2);
    }
}

// The first band, drawn by the calling thread, a middle one and the last.
INSTANTIATE_TEST_SUITE_P(FirstMiddleAndLast, BandFailure, ::testing::Values(0, 77, 199));

TEST(BandFailure, LeavesNoFileWhereThePngWasToBeSaved)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("tuloste.png"));
    std::atomic<int> drawn = 0;
    const auto save = [&] {
        AtomicFileWriter().save(
            path, banded_png(40, 100, {}, FailingAt{50, &drawn}, {.threads = 2, .band_rows = 10}));
    };
    EXPECT_THROW(save(), std::bad_alloc);
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

}  // namespace
}  // namespace quillory
