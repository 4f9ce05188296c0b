// The picture's recipe through the clipboard and in the canvas's tooltip,
// the picture printed, and saved at a print size, as a user reaches them
// from the canvas's menu.

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <QPrinter>
#include <QProcess>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>

#include "drawing/random.h"
#include "files/postscript_writer.h"
#include "files/recipe_rendering.h"
#include "picture_printing.h"
#include "recipe/recipe.h"
#include "refused_recipes.h"
#include "studio_fixture.h"
#include "studio_window.h"

namespace quillory {
namespace {

using testing::sample_recipe;
using testing::some_photo;

// A studio that has drawn one picture, never saved.
class PictureOutput : public testing::StudioFixture {
protected:
    explicit PictureOutput(AtomicFileWriter writer = AtomicFileWriter())
        : StudioFixture(std::move(writer))
    {
        studio->settings().autosave_var.set(false);
        choose(some_photo());
        draw("Circle Art");
    }

    void draw(const QString& style)
    {
        studio->settings().art_var.set(style);
        studio->create_art();
    }

    // The picture on the surface as "Tallenna Uudelleen" writes its PostScript.
    std::string shown_picture()
    {
        const std::optional<Recipe> recipe = studio->document().recipe();
        return postscript_document(studio->turtle_screen(),
                                   recipe ? recipe_json(*recipe) : std::string());
    }

    void paste(const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        studio->window().paste_recipe_action()->trigger();
    }

    QString errors() const { return dialogs->errors_shown.join('\n'); }
    QString tooltip() const { return studio->window().canvas_host()->toolTip(); }
    QString in_home(const QString& name) const { return QDir(home.path()).filePath(name); }
};

TEST_F(PictureOutput, PastedRecipeIsDrawnAndJoinsTheHistory)
{
    paste(QString::fromStdString(recipe_json(sample_recipe())));

    EXPECT_TRUE(errors().isEmpty()) << errors().toStdString();
    EXPECT_EQ(studio->document().recipe(), sample_recipe());
    EXPECT_EQ(studio->document().history().size(), 2u);
    EXPECT_EQ(studio->document().rgb_colors(), sample_recipe().palette);
    EXPECT_EQ(studio->settings().art_var.get(), "Random Walk Art");
    TurtleScreen expected(CANVAS_WIDTH, CANVAS_HEIGHT, CANVAS_BG);
    draw_recipe(expected, sample_recipe());
    EXPECT_EQ(shown_picture(), postscript_document(expected, recipe_json(sample_recipe())));
    EXPECT_EQ(status(), "Liitetty resepti: historian kuva 2/2.");
    // Pasted, it is in no file yet: closing asks about it.
    EXPECT_TRUE(studio->document().picture_unsaved());
}

TEST_F(PictureOutput, CopiedRecipePastedBackDrawsThePictureAgain)
{
    const std::string circles = shown_picture();
    const Recipe recipe = *studio->document().recipe();
    studio->window().copy_recipe_action()->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), recipe_json(recipe));
    EXPECT_EQ(status(), "Resepti kopioitu leikepöydälle.");
    draw("Dot Art");
    ASSERT_NE(shown_picture(), circles);

    studio->window().paste_recipe_action()->trigger();

    EXPECT_TRUE(errors().isEmpty()) << errors().toStdString();
    EXPECT_EQ(shown_picture(), circles);
    EXPECT_EQ(studio->document().recipe(), recipe);
    EXPECT_EQ(studio->document().history().size(), 3u);
    EXPECT_EQ(studio->settings().art_var.get(), "Circle Art");
}

// A refused paste says why in one box and leaves the picture, the history
// and the status line as they were.
class PasteRefuses : public PictureOutput {
protected:
    void expect_refused(const QString& text, const std::string& reason)
    {
        const std::string shown = shown_picture();
        const QString status_before = status();
        paste(text);
        ASSERT_EQ(dialogs->errors_shown.size(), 1);
        EXPECT_TRUE(errors().startsWith("Reseptiä ei voitu liittää:\n")) << errors().toStdString();
        EXPECT_TRUE(errors().contains(QString::fromStdString(reason))) << errors().toStdString();
        EXPECT_EQ(shown_picture(), shown);
        EXPECT_EQ(studio->document().history().size(), 1u);
        EXPECT_EQ(studio->settings().art_var.get(), "Circle Art");
        EXPECT_EQ(status(), status_before);
    }
};

class PasteRefusesSpoiled : public PasteRefuses,
                            public ::testing::WithParamInterface<testing::BadRecipe> {};

TEST_P(PasteRefusesSpoiled, WithTheReasonAFileGets)
{
    const std::string line = GetParam().spoil(recipe_json(sample_recipe()));
    expect_refused(QString::fromStdString(line), GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(Spoiled, PasteRefusesSpoiled,
                         ::testing::ValuesIn(testing::refused_recipes()), testing::CaseName());

TEST_F(PasteRefuses, AnEmptyClipboard)
{
    expect_refused(QString(), "Leikepöydällä ei ole tekstiä.");
}

TEST_F(PasteRefuses, AHugeTextByTheFilesBound)
{
    // A good recipe but for a version of 100 MB: refused by its length
    // before anything is parsed.
    const QString huge = QString::fromStdString(recipe_json(sample_recipe()))
                             .replace("0.1.0", QString(100 << 20, '9'));
    expect_refused(huge, RECIPE_TOO_LONG);
}

TEST_F(PictureOutput, TooltipAndRecipeActionsFollowTheShownPicture)
{
    const Recipe recipe = *studio->document().recipe();
    EXPECT_EQ(tooltip(), QStringLiteral("Circle Art · Ympyräryhmien määrä: 7 · siemen 0x%1 · "
                                        "kohta %2")
                             .arg(QString::number(recipe.seed, 16),
                                  QLocale().toString(static_cast<qulonglong>(recipe.position))));
    EXPECT_TRUE(studio->window().copy_recipe_action()->isEnabled());
    EXPECT_TRUE(studio->window().save_print_size_action()->isEnabled());

    // A fresh surface shows no picture of the history: nothing to name or copy.
    studio->create_turtle_surface();
    EXPECT_EQ(tooltip(), QString());
    EXPECT_FALSE(studio->window().copy_recipe_action()->isEnabled());
    EXPECT_FALSE(studio->window().save_print_size_action()->isEnabled());

    studio->show_previous_picture();
    EXPECT_TRUE(tooltip().startsWith("Circle Art · ")) << tooltip().toStdString();
    draw("Dot Art");
    EXPECT_TRUE(tooltip().startsWith("Dot Art · Pisteiden määrä: 100 · siemen 0x"))
        << tooltip().toStdString();
}

// Prints `screen`'s picture to a PDF file through the print path, on a page
// of `page_size` without margins.
void print_to_pdf(const TurtleScreen& screen, const QString& path, const QPageSize& page_size)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(page_size);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    print_picture(printer, screen);
}

// The PDF file's page as poppler renders it at 144 dpi, averaged down to one
// pixel per point: at 72 dpi poppler widens each thin line its own way (a
// mean difference of 12 from the raster, for the PDF writer's own files
// too), which would hide a real fault.
QImage poppler_page_averaged(const QString& path)
{
    QProcess poppler;
    poppler.start("pdftoppm", {"-png", "-r", "144", "-singlefile", path, path});
    if (!poppler.waitForFinished(60000) || poppler.exitCode() != 0) return {};
    const QImage page(path + ".png");
    return page.scaled(page.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

TEST_F(PictureOutput, PrintedPageLooksLikeThePicture)
{
    // Fixed pictures: how far the renderers' edges stray depends on how many
    // edges a picture has. Measured: 0.05 of 255 for the dots, 4.3 for the
    // walk's thousands of thin lines (as for the PDF writer's own file), 0.4
    // for the circles; a shape misplaced, mirrored, missing or of another
    // colour, or the background left out, is far beyond these.
    const struct {
        const char* style;
        double bound;
    } pictures[] = {{"Dot Art", 0.5}, {"Random Walk Art", 6.0}, {"Circle Art", 1.5}};
    seed_random(20261215);
    for (const auto& [style, bound] : pictures) {
        draw(style);
        const QImage png =
            QImage::fromData(render_recipe(*studio->document().recipe(), PictureFormat::PNG))
                .convertToFormat(QImage::Format_RGB32);
        const QString pdf = in_home("page.pdf");
        print_to_pdf(studio->turtle_screen(), pdf,
                     QPageSize(QSizeF(CANVAS_WIDTH, CANVAS_HEIGHT), QPageSize::Point));
        const QImage page = poppler_page_averaged(pdf);
        ASSERT_EQ(page.size(), png.size()) << style;
        EXPECT_LT(testing::mean_channel_difference(page, png), bound) << style;
    }
}

// The rectangle of the page's pixels that are not the paper's white.
QRect printed_area(const QImage& page)
{
    QRect area;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (page.pixel(x, y) != qRgb(255, 255, 255)) area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

TEST_F(PictureOutput, PrintFitsThePictureCentredOnThePage)
{
    for (const QPageLayout::Orientation orientation :
         {QPageLayout::Landscape, QPageLayout::Portrait}) {
        QPageSize a4(QPageSize::A4);
        const QSizeF points = a4.size(QPageSize::Point);
        const QPageSize page(orientation == QPageLayout::Landscape ? points.transposed() : points,
                             QPageSize::Point);
        print_to_pdf(studio->turtle_screen(), in_home("a4.pdf"), page);
        const QImage printed = testing::poppler_page(in_home("a4.pdf"));
        const QRect area = printed_area(printed);
        const int left = area.left();
        const int right = printed.width() - 1 - area.right();
        const int top = area.top();
        const int bottom = printed.height() - 1 - area.bottom();
        // Centred both ways, reaching two opposite edges of the page, in the
        // picture's proportions.
        EXPECT_NEAR(left, right, 1) << orientation;
        EXPECT_NEAR(top, bottom, 1) << orientation;
        EXPECT_LE(std::min(left, top), 1) << orientation;
        EXPECT_NEAR(double(area.width()) / area.height(), double(CANVAS_WIDTH) / CANVAS_HEIGHT,
                    0.01)
            << orientation;
    }
}

TEST_F(PictureOutput, PrintMenuWritesTheChosenPdfAndSaysSo)
{
    dialogs->print_files << in_home("tuloste.pdf");
    studio->window().print_action()->trigger();
    EXPECT_TRUE(errors().isEmpty()) << errors().toStdString();
    EXPECT_FALSE(printed_area(testing::poppler_page(in_home("tuloste.pdf"))).isEmpty());
    EXPECT_EQ(status(), "Kuva tulostettu tiedostoon tuloste.pdf.");

    // A file the printer cannot write is reported, the status kept.
    dialogs->print_files << in_home("puuttuva/tuloste.pdf");
    studio->window().print_action()->trigger();
    ASSERT_EQ(dialogs->errors_shown.size(), 1);
    EXPECT_TRUE(errors().startsWith("Tulostus epäonnistui:\n")) << errors().toStdString();
    EXPECT_EQ(status(), "Kuva tulostettu tiedostoon tuloste.pdf.");
}

QAction* print_size_action(StudioWindow& window, int scale)
{
    for (QAction* action : window.print_size_actions()) {
        if (action->data().toInt() == scale) return action;
    }
    return nullptr;
}

TEST_F(PictureOutput, PrintSizePngIsTheRenderersPixelForPixel)
{
    const QString recipe_file = in_home("resepti.json");
    testing::write_file(recipe_file,
                        QByteArray::fromStdString(recipe_json(*studio->document().recipe())));
    QProcess tool;
    tool.start(QUILLORY_RENDER, {recipe_file, "-o", in_home("renderer.png"), "--scale", "2"});
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0);

    // A name typed without its suffix gets ".png".
    dialogs->save_answers << SaveAnswer{in_home("iso"), {}};
    print_size_action(studio->window(), 2)->trigger();

    EXPECT_TRUE(errors().isEmpty()) << errors().toStdString();
    const QImage saved(in_home("iso.png"));
    EXPECT_EQ(saved.size(), QSize(2 * CANVAS_WIDTH, 2 * CANVAS_HEIGHT));
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32),
              QImage(in_home("renderer.png")).convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(status(), "Tallennettu tulostuskoossa (1960 × 1400 pikseliä): iso.png");
}

// A studio whose file writes fail midway, as on a full disk.
class PictureOutputOnFullDisk : public PictureOutput {
protected:
    PictureOutputOnFullDisk()
        : PictureOutput(AtomicFileWriter([](int, const char*, std::size_t size) -> ssize_t {
              if (size > 4096) {
                  errno = ENOSPC;
                  return -1;
              }
              return static_cast<ssize_t>(size);
          }))
    {
    }
};

TEST_F(PictureOutputOnFullDisk, FailedPrintSizeSaveLeavesNoFile)
{
    const QString status_before = status();
    dialogs->save_answers << SaveAnswer{in_home("iso.png"), {}};
    print_size_action(studio->window(), 4)->trigger();
    ASSERT_EQ(dialogs->errors_shown.size(), 1);
    EXPECT_TRUE(errors().startsWith("Tallennus epäonnistui:\n")) << errors().toStdString();
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_EQ(status(), status_before);
}

}  // namespace
}  // namespace quillory
