// Pictures opened again from the files the program exported, and palettes
// saved as files, through the studio as a user reaches them.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <cerrno>
#include <string>

#include <unistd.h>

#include "canvas_export.h"
#include "files/postscript_writer.h"
#include "recipe/recipe.h"
#include "studio_fixture.h"

namespace quillory {
namespace {

using testing::some_photo;
using testing::write_file;

class Reopen : public testing::StudioFixture {
protected:
    Reopen()
    {
        // With autosave off, drawing leaves no files behind, so whatever lies in the export folder
        // came from the explicit saves in draw_and_save_everywhere.
        studio->settings().autosave_var.set(false);
        choose(some_photo());
    }

    // The picture on the surface as "Tallenna Uudelleen" writes its PostScript.
    std::string shown_picture()
    {
        // The PostScript text carries both the drawing and its recipe, so comparing two of these
        // strings checks both at once. Without a recipe an empty string goes in its place.
        const std::optional<Recipe>& recipe = studio->document().recipe();
        return postscript_document(studio->turtle_screen(),
                                   recipe ? recipe_json(*recipe) : std::string());
    }

    // Draws a Circle Art picture and saves it in all five formats.
    void draw_and_save_everywhere()
    {
        // The style has to be set before create_art, which draws with the current settings, and
        // both exports then save that drawing.
        studio->settings().art_var.set(QStringLiteral("Circle Art"));
        studio->create_art();
        (void)studio->canvas_export().export_art();
        studio->canvas_export().save_vector_art();
    }

    // The exported file whose name ends in `suffix`.
    QString exported(const QString& suffix) const
    {
        // The first match wins, so the suffix identifies a file as long as one picture has been
        // exported.
        for (const QString& name : home.exported_files()) {
            if (name.endsWith(suffix)) return QDir(home.exports()).filePath(name);
        }
        // An empty path is also how these tests cancel the dialog, so a suffix that matches
        // nothing makes open() change nothing and the caller's expectations fail.
        return {};
    }

    // Queues the dialog's answer before asking for the picture, because the dialog is answered
    // from that list while the call runs. An empty path stands for a cancelled dialog.
    void open(const QString& path)
    {
        dialogs->paths_to_choose << path;
        studio->open_picture_from_file();
    }
};

class ReopenEachFormat : public Reopen, public ::testing::WithParamInterface<const char*> {};

// Saves a Circle Art picture, replaces it with a Dot Art one from another photo, then opens the
// saved file and expects the first picture, palette and style back.
TEST_P(ReopenEachFormat, DrawsThePictureAgainWithItsPaletteAndAddsItToTheHistory)
{
    draw_and_save_everywhere();
    const std::string saved = shown_picture();
    const Palette palette = studio->document().rgb_colors();
    studio->settings().art_var.set(QStringLiteral("Dot Art"));
    choose(inverted_photo());
    studio->create_art();
    // Both the picture and the palette must have changed by now, or the comparisons after opening
    // would hold even if opening did nothing.
    ASSERT_NE(shown_picture(), saved);
    ASSERT_NE(studio->document().rgb_colors(), palette);

    const QString file = exported(GetParam());
    open(file);

    EXPECT_TRUE(dialogs->errors_shown.isEmpty()) << dialogs->errors_shown.join('\n').toStdString();
    EXPECT_EQ(shown_picture(), saved);
    EXPECT_EQ(studio->document().rgb_colors(), palette);
    EXPECT_EQ(studio->settings().art_var.get(), QStringLiteral("Circle Art"));
    // Circle Art, Dot Art and the reopened picture make three: reopening adds an entry and does
    // not move back to the first one.
    EXPECT_EQ(studio->document().history().size(), 3u);
    EXPECT_FALSE(studio->document().picture_unsaved());  // it is in a file already
    EXPECT_TRUE(status().contains(QFileInfo(file).fileName())) << status().toStdString();
}

// Test names may not contain a dot, so the name starts one character in: ".png" becomes "png".
INSTANTIATE_TEST_SUITE_P(Exported, ReopenEachFormat,
                         ::testing::Values(".png", ".jpg", ".ps", ".svg", ".pdf"),
                         [](const auto& info) { return std::string(info.param + 1); });

// A file that cannot be opened as a picture, and a word the box must say.
struct UnopenableFile {
    const char* name;
    // A function and not ready bytes, because one row builds its content from a file that exists
    // only once the test has exported it.
    QByteArray (*bytes)(const QString& exported_ps);
    const char* reason;
};

void PrintTo(const UnopenableFile& file, std::ostream* out)
{
    *out << file.name;
}

class ReopenRefuses : public Reopen, public ::testing::WithParamInterface<UnopenableFile> {};

// Starts from a drawn and saved picture, so there is something on the surface and in the history
// that a failed opening could disturb.
TEST_P(ReopenRefuses, ShowsWhyAndChangesNothing)
{
    draw_and_save_everywhere();
    const std::string shown = shown_picture();
    // The name has no suffix, so nothing but the content tells what the file is.
    const QString file = QDir(home.path()).filePath(QStringLiteral("kuva"));
    write_file(file, GetParam().bytes(exported(".ps")));

    open(file);

    // An assertion that ends the test here, since the next lines read the first element.
    ASSERT_EQ(dialogs->errors_shown.size(), 1);
    EXPECT_TRUE(dialogs->errors_shown[0].startsWith("Kuvaa ei voitu avata:\n"));
    EXPECT_TRUE(dialogs->errors_shown[0].contains(GetParam().reason))
        << dialogs->errors_shown[0].toStdString();
    EXPECT_EQ(shown_picture(), shown);
    EXPECT_EQ(studio->document().history().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReopenRefuses,
    ::testing::Values(
        UnopenableFile{"photo_without_recipe",
                       [](const QString&) { return testing::read_file(some_photo()); }, NO_RECIPE},
        UnopenableFile{
            "spoiled_recipe",
            [](const QString& exported_ps) {
                // Both names are ten characters long, so the file keeps its length and every
                // offset in it, and just the recipe's style becomes unknown.
                return testing::read_file(exported_ps).replace("Circle Art", "Square Art");
            },
            "Resepti"},
        UnopenableFile{"not_a_picture",
                       [](const QString&) { return QByteArray("Muistiinpanoja.\n"); }, NO_RECIPE},
        UnopenableFile{"empty", [](const QString&) { return QByteArray(); }, "tyhjä"},
        UnopenableFile{"svg_nested_100000_levels",
                       [](const QString&) {
                           // The groups are never closed: 100,000 opening tags of three bytes nest
                           // 100,000 deep in about 300 kB.
                           return "<svg xmlns=\"http://www.w3.org/2000/svg\">" +
                                  QByteArray("<g>").repeated(100'000);
                       },
                       XML_TOO_DEEP}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Reopen, CancelledDialogChangesNothing)
{
    draw_and_save_everywhere();
    open(QString());
    EXPECT_TRUE(dialogs->errors_shown.isEmpty());
    EXPECT_EQ(studio->document().history().size(), 1u);
}

TEST_F(Reopen, LooksFirstInTheExportFolder)
{
    draw_and_save_everywhere();
    open(QString());
    // Comparing the whole list also checks that the dialog was opened exactly once.
    EXPECT_EQ(dialogs->picture_folders_offered, QStringList{CanvasExport::get_output_dir()});
}

// "Tallenna paletti…" as the preview's menu offers it.
class PaletteSaving : public testing::StudioFixture {
protected:
    // The writer goes to the base constructor, so a derived fixture can have the studio built with
    // one that fails.
    explicit PaletteSaving(AtomicFileWriter writer = AtomicFileWriter())
        : StudioFixture(std::move(writer))
    {
        choose(some_photo());
    }

    // Returns the path as typed. When the program completes the name with a suffix, the caller has
    // to add that suffix to find the file.
    QString save_as(const QString& name, const QString& filter)
    {
        const QString path = QDir(home.path()).filePath(name);
        dialogs->save_answers << SaveAnswer{path, filter};
        studio->palette_source().save_palette_file();
        return path;
    }
};

TEST_F(PaletteSaving, WritesTheChosenFormatAndSaysSo)
{
    const QString path =
        save_as(QStringLiteral("paletti"), QStringLiteral("CSS-muuttujat (*.css)"));
    const QByteArray css = testing::read_file(path + ".css");
    // Each colour becomes one CSS variable with this prefix, so the count must equal the palette's
    // size.
    EXPECT_EQ(css.count("--quillory-"),
              static_cast<qsizetype>(studio->document().rgb_colors().size()));
    EXPECT_TRUE(status().contains(QStringLiteral("paletti.css"))) << status().toStdString();
    EXPECT_TRUE(dialogs->errors_shown.isEmpty());
}

// The dialog asks about a name typed whole; a name typed without its suffix
// is completed first and asked about here, before anything is replaced.
TEST_F(PaletteSaving, AsksBeforeReplacingAFileNamedWithoutItsSuffix)
{
    const QString kept = QDir(home.path()).filePath("holiday2.gpl");
    testing::write_file(kept, "the user's own palette");
    // The first round refuses: one question, the old content stays and the status reports no save.
    // The second agrees: the questions add up to two, the content changes and the status names the
    // file.
    for (const bool replace : {false, true}) {
        dialogs->replace_answers << replace;
        save_as(QStringLiteral("holiday2"), QStringLiteral("GIMP-paletti (*.gpl)"));
        EXPECT_EQ(dialogs->replace_questions.size(), replace ? 2 : 1);
        EXPECT_EQ(testing::read_file(kept) == "the user's own palette", !replace);
        EXPECT_EQ(status().startsWith("Paletti tallennettu"), replace) << status().toStdString();
    }
    EXPECT_EQ(dialogs->replace_questions.last(), kept);
    EXPECT_EQ(status(), QStringLiteral("Paletti tallennettu: holiday2.gpl"));

    save_as(QStringLiteral("fresh"), QStringLiteral("GIMP-paletti (*.gpl)"));
    EXPECT_EQ(dialogs->replace_questions.size(), 2);  // a new name asks nothing
}

TEST_F(PaletteSaving, CancelledDialogWritesNothing)
{
    // No save answer is queued, which stands for closing the dialog without a choice.
    studio->palette_source().save_palette_file();
    EXPECT_TRUE(QDir(home.path()).entryList(QDir::Files).isEmpty());
}

// A disk that fills up halfway through the palette file.
class PaletteOnFullDisk : public PaletteSaving {
protected:
    PaletteOnFullDisk()
        : PaletteSaving(AtomicFileWriter([](int file, const char* bytes, std::size_t size) {
              (void)::write(file, bytes, size / 2);
              // Set after the real write, which could change errno itself. Half the bytes are
              // already in the file when the failure is reported, so there is a partial file to
              // clean up.
              errno = ENOSPC;
              return ssize_t{-1};
          }))
    {
    }
};

TEST_F(PaletteOnFullDisk, ShowsWhyAndLeavesNoFile)
{
    save_as(QStringLiteral("paletti.gpl"), QString());
    ASSERT_EQ(dialogs->errors_shown.size(), 1);
    EXPECT_TRUE(dialogs->errors_shown[0].startsWith("Paletin tallennus epäonnistui:\n"));
    // Hidden files are listed too, so a half-written temporary file with a leading dot would also
    // fail the test.
    EXPECT_TRUE(QDir(home.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

}  // namespace
}  // namespace quillory
