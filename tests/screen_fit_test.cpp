#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "canvas_export.h"
#include "drawing/art_styles.h"
#include "drawing/turtle.h"
#include "palette_strip.h"
#include "studio_fixture.h"
#include "studio_window.h"
#include "turtle_canvas.h"

namespace quillory {
namespace {

using testing::some_photo;

constexpr Rgb MARKER{200, 0, 0};

// Lets the layouts settle: a change of size hints travels up one level of
// widgets per pass of the event loop.
void settle()
{
    for (int pass = 0; pass < 5; ++pass) QApplication::processEvents();
}

// Whether `image` shows the marker colour within a few pixels of `point`.
bool marked_near(const QImage& image, QPoint point)
{
    for (int y = point.y() - 3; y <= point.y() + 3; ++y) {
        for (int x = point.x() - 3; x <= point.x() + 3; ++x) {
            if (!image.rect().contains(x, y)) continue;
            const QColor colour = image.pixelColor(x, y);
            if (colour.red() > 150 && colour.green() < 80 && colour.blue() < 80) return true;
        }
    }
    return false;
}

struct WindowCase {
    std::string name;
    QSize window;
};

class WholePicture : public testing::StudioFixture,
                     public ::testing::WithParamInterface<WindowCase> {};

// A dot in each corner of the frame: a view that cuts the picture loses one.
TEST_P(WholePicture, ShowsAndSavesEveryCornerAt980By700)
{
    StudioWindow& window = studio->window();
    window.setMinimumSize(0, 0);
    window.resize(GetParam().window);
    window.show();
    settle();
    TurtleScreen& screen = studio->turtle_screen();
    Turtle turtle(screen);
    for (const auto& [x, y] : {std::pair{-484, 344}, {484, 344}, {-484, -344}, {484, -344}}) {
        turtle.go_to(x, y);
        turtle.dot(12, MARKER);
    }
    screen.update();

    TurtleCanvas& canvas = *studio->window().turtle_canvas();
    const QImage shown = canvas.grab().toImage();
    const QSize frame =
        QSize(980, 700).scaled(canvas.size().boundedTo({980, 700}), Qt::KeepAspectRatio);
    QRect area(QPoint(), frame);
    area.moveCenter(canvas.rect().center());
    for (const QPoint corner :
         {area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight()}) {
        const QPoint inward = area.center() - corner;
        const QPoint dot =
            corner + QPoint(inward.x() > 0 ? 6 : -6, inward.y() > 0 ? 6 : -6) * frame.width() / 980;
        EXPECT_TRUE(marked_near(shown, dot)) << "corner " << corner.x() << "," << corner.y();
    }

    ASSERT_TRUE(studio->canvas_export().save_current_art());
    const QStringList files = home.exported_files();
    const QImage png(QDir(home.exports()).filePath(files.filter(".png").front()));
    EXPECT_EQ(png.size(), QSize(980, 700));
    EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32), screen.raster());
}

INSTANTIATE_TEST_SUITE_P(Windows, WholePicture,
                         ::testing::Values(WindowCase{"laptop 1366x728", {1366, 728}},
                                           WindowCase{"usual 1500x920", {1500, 920}},
                                           WindowCase{"full HD 1920x1040", {1920, 1040}}),
                         testing::CaseName());

// How many pixels differ between two images of one size (all when the sizes differ).
qsizetype differing_pixels(const QImage& shown, const QImage& saved)
{
    if (shown.size() != saved.size()) return qsizetype{saved.width()} * saved.height();
    const QImage left = shown.convertToFormat(QImage::Format_RGB32);
    const QImage right = saved.convertToFormat(QImage::Format_RGB32);
    qsizetype count = 0;
    for (int y = 0; y < left.height(); ++y) {
        for (int x = 0; x < left.width(); ++x) count += left.pixel(x, y) != right.pixel(x, y);
    }
    return count;
}

class OwnSize : public testing::StudioFixture, public ::testing::WithParamInterface<WindowCase> {};

// Wherever the window has room for it, the canvas shows the picture pixel for
// pixel as its PNG holds it: not resampled a little smaller in the usual
// window, not blown up in a larger one, but centred in the room left over.
TEST_P(OwnSize, ShowsThePictureExactlyAsItsPngHoldsIt)
{
    StudioWindow& window = studio->window();
    window.fit_to({0, 32, 1920, 1048});
    window.resize(GetParam().window);
    window.show();
    choose(testing::some_photo());
    studio->create_art();
    settle();
    const QStringList files = home.exported_files().filter(".png");
    ASSERT_EQ(files.size(), 1);
    const QImage png(QDir(home.exports()).filePath(files.front()));
    ASSERT_EQ(png.size(), QSize(980, 700));

    TurtleCanvas& canvas = *window.turtle_canvas();
    ASSERT_GE(canvas.width(), 980);
    ASSERT_GE(canvas.height(), 700);
    const QImage shown = canvas.grab().toImage();
    const QRect frame(QPoint((canvas.width() - 980) / 2, (canvas.height() - 700) / 2),
                      QSize(980, 700));
    EXPECT_EQ(differing_pixels(shown.copy(frame), png), 0);
}

INSTANTIATE_TEST_SUITE_P(Windows, OwnSize,
                         ::testing::Values(WindowCase{"usual 1500x920", {1500, 920}},
                                           WindowCase{"full HD 1920x1040", {1920, 1040}}),
                         testing::CaseName());

// On a denser screen the view is as large as the picture in logical pixels
// and shows each of the raster's device pixels once.
TEST(ViewDensity, ShowsTheRasterPixelForPixelAtEveryPixelRatio)
{
    for (const qreal ratio : {1.0, 1.5, 2.0}) {
        TurtleScreen screen(980, 700, CANVAS_BG, ratio);
        Turtle turtle(screen);
        turtle.set_pen_size(3);
        turtle.set_pen_colour(MARKER);
        turtle.go_to(300, 170);
        turtle.dot(40, {20, 90, 200});
        screen.update();
        TurtleCanvas canvas(screen);
        canvas.resize(1000, 720);
        QImage shown(canvas.size() * ratio, QImage::Format_RGB32);
        shown.setDevicePixelRatio(ratio);
        canvas.render(&shown);
        const QRect frame(QPoint(10, 10) * ratio, screen.raster().size());
        EXPECT_EQ(differing_pixels(shown.copy(frame), screen.raster()), 0) << "ratio " << ratio;
    }
}

// A walk drawn into a shown view grows on screen, but no faster than a
// 60 Hz display shows frames: one repaint for each of its 1800 steps would
// take the time of the drawing.
TEST(ViewFrames, ALiveWalkIsPaintedAtMostOncePerDisplayFrame)
{
    constexpr qint64 FRAME_MS = 16;
    TurtleScreen screen(980, 700, CANVAS_BG);
    TurtleCanvas canvas(screen);
    canvas.resize(1000, 720);
    canvas.show();
    settle();
    const int paints_before = canvas.paint_count();
    QElapsedTimer drawing;
    drawing.start();
    find_style(RANDOM_WALK_ART)->draw(screen, {MARKER, {20, 90, 200}}, "A2");
    const qint64 elapsed_ms = drawing.elapsed();
    const int paints = canvas.paint_count() - paints_before;
    EXPECT_GE(paints, 2) << "the walk should appear in steps";
    EXPECT_LE(paints, 1 + elapsed_ms / FRAME_MS) << "in " << elapsed_ms << " ms";
}

// A photo of the given proportions, written once into the temporary home.
QString photo_of(const QString& folder, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            image.setPixel(x, y, qRgb(x * 255 / size.width(), y * 255 / size.height(), 120));
        }
    }
    const QString path = QDir(folder).filePath(
        QStringLiteral("photo-%1x%2.png").arg(size.width()).arg(size.height()));
    image.save(path);
    return path;
}

struct SidebarCase {
    std::string name;
    QRect available;  // the screen less its panels
    QSize photo;
};

class SidebarFit : public testing::StudioFixture,
                   public ::testing::WithParamInterface<SidebarCase> {
protected:
    // Whether `widget` lies wholly inside the sidebar's visible part.
    bool in_view(QWidget* widget)
    {
        auto* scroll = studio->window().findChild<QScrollArea*>("sidebar_scroll");
        const QRect place(widget->mapTo(scroll->viewport(), QPoint()), widget->size());
        return scroll->viewport()->rect().contains(place);
    }
};

TEST_P(SidebarFit, ButtonsAndStatusStayInViewWithoutScrolling)
{
    StudioWindow& window = studio->window();
    window.fit_to(GetParam().available);
    window.show();
    choose(photo_of(home.path(), GetParam().photo));
    settle();
    ASSERT_TRUE(studio->document().has_image());
    const std::pair<const char*, QWidget*> controls[] = {{"Luo Art", window.create_button()},
                                                         {"Tallenna", window.save_button()},
                                                         {"Sulje", window.close_button()},
                                                         {"status", window.status_label()},
                                                         {"palette", window.palette_strip()}};
    for (const auto& [name, control] : controls) EXPECT_TRUE(in_view(control)) << name;
    EXPECT_EQ(static_cast<std::size_t>(window.palette_strip()->swatch_count()),
              studio->document().palette().colours().size());
    EXPECT_GT(window.palette_strip()->height(), 0);
    auto* scroll = window.findChild<QScrollArea*>("sidebar_scroll");
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    LaptopScreens, SidebarFit,
    ::testing::Values(SidebarCase{"1366x768 landscape", {0, 32, 1366, 736}, {600, 400}},
                      SidebarCase{"1366x768 phone photo", {0, 32, 1366, 736}, {270, 480}},
                      SidebarCase{"1366x768 one to ten", {0, 32, 1366, 736}, {60, 600}},
                      SidebarCase{"1536x864 landscape", {0, 32, 1536, 832}, {600, 400}},
                      SidebarCase{"1536x864 phone photo", {0, 32, 1536, 832}, {270, 480}},
                      SidebarCase{"1920x1080 phone photo", {0, 32, 1920, 1048}, {270, 480}},
                      SidebarCase{"1920x1080 one to ten", {0, 32, 1920, 1048}, {60, 600}}),
    testing::CaseName());

using UsualWindow = testing::StudioFixture;

// Until the first drawing the canvas paints its colour itself: a window that
// starts fills no 980 × 700 raster it does not need yet.
TEST_F(UsualWindow, ShowsItsEmptySurfaceWithoutFillingTheRaster)
{
    StudioWindow& window = studio->window();
    window.fit_to({0, 0, 1920, 1048});
    window.show();
    settle();
    TurtleCanvas& canvas = *studio->window().turtle_canvas();
    const QImage shown = canvas.grab().toImage();
    EXPECT_TRUE(studio->turtle_screen().shows_background_only());
    const QColor background(CANVAS_BG.red, CANVAS_BG.green, CANVAS_BG.blue);
    for (const QPoint point : {QPoint(0, 0), shown.rect().center(), shown.rect().bottomRight()}) {
        EXPECT_EQ(shown.pixelColor(point), background) << point.x() << "," << point.y();
    }
}

// Where the window has room for the preview, the palette strip and three
// lines of status (a window somewhat taller than the usual one), a 4:3 photo
// keeps its specified preview.
TEST_F(UsualWindow, ShowsALandscapePreviewAtItsFullSize)
{
    StudioWindow& window = studio->window();
    window.fit_to({0, 0, 1920, 1200});
    window.resize(1500, 1020);
    window.show();
    choose(photo_of(home.path(), {800, 600}));
    settle();
    QLabel* preview = window.preview_label();
    EXPECT_EQ(preview->pixmap().deviceIndependentSize(), QSizeF(290, 217));
    EXPECT_EQ(preview->contentsRect().size(), QSize(290, 217));
    EXPECT_TRUE(window.findChildren<QLabel*>().front()->isVisible());
}

}  // namespace
}  // namespace quillory
