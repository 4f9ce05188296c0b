#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <ostream>
#include <string>
#include <string_view>

#include "base/app_constants.h"
#include "drawing/art_styles.h"
#include "drawing/circle_art.h"
#include "drawing/random.h"
#include "drawing/random_walk_art.h"
#include "drawing/turtle_screen.h"
#include "files/pdf_writer.h"
#include "files/postscript_writer.h"
#include "files/recipe_rendering.h"
#include "files/svg_writer.h"
#include "recipe/recipe.h"
#include "test_support.h"

namespace quillory {
namespace {

// Each vector file the program writes, read by every program that the setup
// script installs for it, against the program's own raster (the PNG export).

struct Drawing {
    std::string name;
    void (*draw)(TurtleScreen&, const Palette&);
};

void PrintTo(const Drawing& drawing, std::ostream* out)
{
    *out << drawing.name;
}

// Each style's shapes: dots as filled circles, rings as stroked ones, a walk
// as short lines of many widths with round ends. Few of them, since
// ImageMagick is slow: 11 s for the 126 rings of seven rosettes, 6 s for an
// A4 walk's 38,000 lines.
const Drawing DRAWINGS[] = {
    {"dots", [](TurtleScreen& screen,
                const Palette& palette) { find_style(DOT_ART)->draw(screen, palette, "100"); }},
    {"circles",
     [](TurtleScreen& screen, const Palette& palette) {
         CircleArt(screen, CANVAS_WIDTH, CANVAS_HEIGHT).draw_art(palette, 2);
     }},
    {"walk",
     [](TurtleScreen& screen, const Palette& palette) {
         RandomWalkArt(screen, CANVAS_WIDTH, CANVAS_HEIGHT, 8).random_walk(200, palette);
     }},
};

// A program that reads one of the vector files, and how far its picture may
// stray from the program's own raster. Each renderer antialiases and places
// edges its own way: the bounds sit above the worst of the three drawings as
// measured, and below a shape missing, misplaced or of another colour (the
// rings filled black: mean 127, 73 % apart) and below the black outline that
// ImageMagick draws round every dot whose stroke is not named none, as when
// the paint was a style sheet class (mean 2.7 to 3.4, 2.7 % to 3.2 % apart).
struct Reader {
    std::string name;
    const char* suffix;
    QImage (*render)(const QString&);
    double max_mean_difference;  // per channel, of 255
    double max_share_apart;      // of pixels more than FAR apart once blurred
};

void PrintTo(const Reader& reader, std::ostream* out)
{
    *out << reader.name;
}

// A quarter of the range: a blurred edge half a pixel off stays well within it.
constexpr int FAR = 64;

const Reader READERS[] = {
    {"rsvg", ".svg", testing::rsvg_picture, 1.0, 0.001},
    // It centres pixels on whole coordinates, so that its edges sit half a
    // pixel off the others' and every shape is a little larger (measured:
    // mean 1.1 to 4.8, 0.3 % to 1.0 % apart; the others at most 1.9, 0.3 %).
    {"imagemagick", ".svg", testing::imagemagick_svg_picture, 7.0, 0.02},
    {"ghostscript_ps", ".ps", testing::ghostscript_page, 3.0, 0.005},
    {"ghostscript_pdf", ".pdf", testing::ghostscript_page, 3.0, 0.005},
    {"poppler", ".pdf", testing::poppler_page, 3.0, 0.01},
};

QByteArray document(const TurtleScreen& screen, std::string_view suffix)
{
    if (suffix == ".svg") return QByteArray::fromStdString(svg_document(screen));
    if (suffix == ".ps") return QByteArray::fromStdString(postscript_document(screen));
    return pdf_document(screen);
}

class VectorFileReadBy : public ::testing::TestWithParam<std::tuple<Drawing, Reader>> {};

TEST_P(VectorFileReadBy, LooksLikeThePictureOnScreen)
{
    const auto& [drawing, reader] = GetParam();
    seed_random(20261215);
    TurtleScreen screen(CANVAS_WIDTH, CANVAS_HEIGHT, CANVAS_BG);
    const Palette palette{
        {200, 30, 40}, {20, 60, 180}, {30, 160, 60}, {20, 20, 20}, {224, 160, 32}};
    drawing.draw(screen, palette);
    const QImage on_screen = screen.raster().convertToFormat(QImage::Format_RGB32);

    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QString("picture") + reader.suffix);
    testing::write_file(path, document(screen, reader.suffix));
    const QImage read = reader.render(path).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(read.size(), on_screen.size()) << reader.name << " drew nothing";

    const double mean = testing::mean_channel_difference(read, on_screen);
    const double apart = testing::share_of_blurred_pixels_apart(read, on_screen, FAR);
    EXPECT_LT(mean, reader.max_mean_difference);
    EXPECT_LT(apart, reader.max_share_apart);
    RecordProperty("mean_difference", std::to_string(mean));
    RecordProperty("share_apart", std::to_string(apart));
}

INSTANTIATE_TEST_SUITE_P(EachStyle, VectorFileReadBy,
                         ::testing::Combine(::testing::ValuesIn(DRAWINGS),
                                            ::testing::ValuesIn(READERS)),
                         [](const auto& info) {
                             return testing::identifier(std::get<0>(info.param).name + "_" +
                                                        std::get<1>(info.param).name);
                         });

struct PdfTitle {
    std::string name;
    std::string title;  // UTF-8
};

void PrintTo(const PdfTitle& title, std::ostream* out)
{
    *out << title.name;
}

class PdfTitled : public ::testing::TestWithParam<PdfTitle> {};

// Read back by poppler, which decodes both kinds of PDF text string.
TEST_P(PdfTitled, NamesThePictureAndTheProgramThatMadeIt)
{
    const TurtleScreen screen(100, 80, CANVAS_BG, TurtleScreen::DisplayListOnly{});
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("picture.pdf");
    testing::write_file(path, pdf_document(screen, "", GetParam().title));
    EXPECT_EQ(testing::pdf_information(path, "Title"), QString::fromStdString(GetParam().title));
    EXPECT_EQ(testing::pdf_information(path, "Producer"), "Quillory " QUILLORY_VERSION);
}

INSTANTIATE_TEST_SUITE_P(
    Titles, PdfTitled,
    ::testing::Values(PdfTitle{"file_name", "circle_art-20261215-093000.pdf"},
                      PdfTitle{"parentheses_and_backslashes", "a) (b \\) \\(c.pdf"},
                      PdfTitle{"unpaired_parenthesis", "kuva (2.pdf"},
                      PdfTitle{"finnish_letters_and_a_dash", "kesä – syksy.pdf"},
                      PdfTitle{"beyond_sixteen_bits", "\U0001F3A8 paletti.pdf"},
                      PdfTitle{"control_character", "sarake\tsarake.pdf"}, PdfTitle{"none", ""}),
    testing::CaseName());

// quillory-render always names its output; a caller that has no name gets
// the picture named by what it shows and when it was drawn.
TEST(PdfTitledWithoutAFileName, ByTheStyleAndTheTime)
{
    Recipe recipe;
    recipe.style = DOT_ART;
    recipe.parameter = "100";
    recipe.palette = {{200, 30, 40}};
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("picture.pdf");
    testing::write_file(path, render_recipe(recipe, PictureFormat::PDF));
    EXPECT_TRUE(QRegularExpression(R"(^Dot Art \d{4}-\d\d-\d\d \d\d:\d\d:\d\d$)")
                    .match(testing::pdf_information(path, "Title"))
                    .hasMatch())
        << testing::pdf_information(path, "Title").toStdString();
}

}  // namespace
}  // namespace quillory
