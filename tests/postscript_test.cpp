#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <string>
#include <string_view>

#include "app_constants.h"
#include "art_styles.h"
#include "postscript_writer.h"
#include "random.h"
#include "test_support.h"
#include "turtle_screen.h"

namespace quillory {
namespace {

// Renders PostScript with Ghostscript at one pixel per point.
QImage ghostscript_render(const QByteArray& postscript, const QString& folder)
{
    const QString input = QDir(folder).filePath("page.ps");
    const QString output = QDir(folder).filePath("page.png");
    testing::write_file(input, postscript);
    QProcess gs;
    gs.start("gs", {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", "-r72",
                    "-dGraphicsAlphaBits=4", "-sOutputFile=" + output, input});
    if (!gs.waitForFinished(60000) || gs.exitCode() != 0) return {};
    return QImage(output);
}

TEST(PostScript, RendersWithGhostscriptToThePictureOnScreen)
{
    seed_random(42);
    TurtleScreen screen(CANVAS_WIDTH, CANVAS_HEIGHT, CANVAS_BG);
    const Palette palette{{200, 30, 40}, {20, 60, 180}, {30, 160, 60}, {20, 20, 20}};
    art_style_for(CIRCLE_ART).draw(screen, palette, "7");
    art_style_for(RANDOM_WALK_ART).draw(screen, palette, "A4");
    art_style_for(DOT_ART).draw(screen, palette, "100");
    const std::string document = postscript_document(screen);
    EXPECT_NE(document.find("%%BoundingBox: 0 0 980 700\n"), std::string::npos);
    EXPECT_TRUE(document.ends_with("showpage\n%%Trailer\n%%EOF\n"));

    QTemporaryDir folder;
    const QImage rendered = ghostscript_render(QByteArray::fromStdString(document), folder.path())
                                .convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(rendered.size(), QSize(980, 700));
    const QImage& raster = screen.raster();
    // Both antialias edges their own way; anything misplaced, missing, mirrored
    // or of another colour would be far beyond this.
    EXPECT_LT(testing::mean_channel_difference(raster, rendered), 4.0);
    EXPECT_EQ(rendered.pixel(2, 2), raster.pixel(2, 2));  // the background reaches the corners
}

}  // namespace
}  // namespace quillory
