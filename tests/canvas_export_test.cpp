/*
 * Tests saving from the studio: the names and contents of the exported files, the status line and
 * the error dialogs. Most tests drive a StudioFixture studio, through a drawing with its auto-save
 * or through canvas_export(), then look at the files in the home folder's export directory.
 * Failures are provoked by symbolic links, a file in the folder's place, a replaced write function
 * and small mounted disks. Some fixtures change environment variables of the whole process and put
 * them back when they are destroyed.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <string>
#include <string_view>

#include <vips/vips8>

#include <pwd.h>
#include <unistd.h>

#include "canvas_export.h"
#include "studio_fixture.h"
#include "studio_window.h"

namespace quillory {
namespace {

using testing::some_photo;
using testing::StudioFixture;

// "dot_art-20261215-093000" and the like, with an optional "-2", "-3", ….
const QString BASE = QStringLiteral(R"((dot_art|circle_art|random_walk_art)-\d{8}-\d{6}(-\d+)?)");

// Cuts off the last suffix, so the files of one save share the same base:
// "dot_art-20261215-093000-2.png" gives "dot_art-20261215-093000-2".
QString base_of(const QString& file_name)
{
    return QFileInfo(file_name).completeBaseName();
}

class Export : public StudioFixture {
protected:
    void choose_photo() { choose(some_photo()); }
};

TEST_F(Export, AutoSaveWritesThreeFilesAndNamesTheJpegInTheStatus)
{
    choose_photo();
    studio->create_art();

    const QStringList files = home.exported_files();
    // Stops here on a wrong count, because files[0] below needs a file to exist.
    ASSERT_EQ(files.size(), 3) << files.join(' ').toStdString();
    const QString base = base_of(files[0]);
    EXPECT_TRUE(QRegularExpression('^' + BASE + '$').match(base).hasMatch()) << base.toStdString();
    // The lists are compared in order, so this also expects the names sorted: .jpg, .png, .ps.
    EXPECT_EQ(files, QStringList({base + ".jpg", base + ".png", base + ".ps"}));
    EXPECT_EQ(status(), "Dot Art valmis. Tallennettu automaattisesti: " + base + ".jpg");

    const QImage png(QDir(home.exports()).filePath(base + ".png"));
    const QImage jpg(QDir(home.exports()).filePath(base + ".jpg"));
    EXPECT_EQ(png.size(), QSize(980, 700));
    EXPECT_EQ(jpg.size(), QSize(980, 700));
    for (const char* suffix : {".png", ".jpg"}) {
        // A screen's 72 dots per inch, as libvips (in pixels per mm) reads them back.
        const vips::VImage file = vips::VImage::new_from_file(
            QDir(home.exports()).filePath(base + suffix).toStdString().c_str());
        // 72 dots per inch are 72 / 25.4 = 2.835 pixels per mm. The tolerance is for rounding in
        // the file: a PNG holds whole pixels per metre, and 2835 of them read back as 72.009 dots
        // per inch.
        EXPECT_NEAR(file.xres() * 25.4, 72.0, 0.05) << suffix;
        EXPECT_NEAR(file.yres() * 25.4, 72.0, 0.05) << suffix;
    }
    QFile ps(QDir(home.exports()).filePath(base + ".ps"));
    ASSERT_TRUE(ps.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ps.readAll().startsWith("%!PS-Adobe-3.0\n"));
}

// With auto-save off a drawing must not even create the export folder, which the last check looks
// for.
TEST_F(Export, WithoutAutoSaveTheStatusEndsAtValmis)
{
    choose_photo();
    studio->settings().autosave_var.set(false);
    studio->settings().art_var.set("Circle Art");
    studio->create_art();
    EXPECT_EQ(status(), "Circle Art valmis.");
    EXPECT_FALSE(QFileInfo::exists(home.exports()));
}

// Three saves of three files make nine: the empty surface and the auto-save are named after Random
// Walk Art, six files in all. The last save writes the same random walk picture, but is named
// after Circle Art, because the name comes from the setting and not from the picture.
TEST_F(Export, SaveAgainNamesFilesAfterTheStyleSelectedNow)
{
    studio->settings().art_var.set("Random Walk Art");
    studio->canvas_export().save_current_art();  // the empty surface, before any drawing
    choose_photo();
    studio->create_art();  // a Random Walk picture
    studio->settings().art_var.set("Circle Art");
    studio->canvas_export().save_current_art();

    const QStringList files = home.exported_files();
    ASSERT_EQ(files.size(), 9) << files.join(' ').toStdString();
    EXPECT_EQ(files.filter(QRegularExpression("^random_walk_art-")).size(), 6);
    const QStringList circle = files.filter(QRegularExpression("^circle_art-"));
    ASSERT_EQ(circle.size(), 3);
    const QString base = base_of(circle[0]);
    EXPECT_EQ(status(), "Tallennettu: " + base + ".png, " + base + ".jpg ja " + base + ".ps");
    EXPECT_TRUE(dialogs->errors_shown.isEmpty());
}

// Names are exact to the second, so saves this close together can want the same one. Nine files
// with three different bases show that each save kept a whole set of its own.
TEST_F(Export, QuickExportsNeverReplaceEachOther)
{
    for (int save = 0; save < 3; ++save) studio->canvas_export().save_current_art();
    const QStringList files = home.exported_files();
    EXPECT_EQ(files.size(), 9) << files.join(' ').toStdString();
    QStringList bases;
    for (const QString& file : files) bases << base_of(file);
    bases.removeDuplicates();
    EXPECT_EQ(bases.size(), 3);
}

// An SVG or a PDF alone takes its name too: "Tallenna SVG ja PDF" never
// replaces an earlier pair, whichever of its two files is found first.
TEST_F(Export, VectorSavesNeverReplaceEarlierVectorFiles)
{
    for (const char* suffix : {".svg", ".pdf"}) {
        // Empties the folder for each suffix, so that the second round meets PDF files alone and
        // not the SVG files of the first.
        ASSERT_TRUE(QDir(home.exports()).removeRecursively() && QDir().mkpath(home.exports()));
        const QDateTime now = QDateTime::currentDateTime();
        QStringList earlier;
        // The save may happen a moment later than `now`, so the names of five seconds are taken in
        // advance.
        for (int second = 0; second < 5; ++second) {
            earlier << QDir(home.exports())
                           .filePath("dot_art-" + now.addSecs(second).toString("yyyyMMdd-HHmmss") +
                                     suffix);
            testing::write_file(earlier.back(), "earlier");
        }
        studio->canvas_export().save_vector_art();

        ASSERT_TRUE(dialogs->errors_shown.isEmpty())
            << dialogs->errors_shown.join('\n').toStdString();
        // Both names must carry "-2", also the one whose plain name was still free: the pair
        // shares one base, and a single taken file moves both.
        EXPECT_TRUE(QRegularExpression("^Tallennettu: dot_art-\\d{8}-\\d{6}-2\\.svg ja "
                                       "dot_art-\\d{8}-\\d{6}-2\\.pdf$")
                        .match(status())
                        .hasMatch())
            << suffix << ": " << status().toStdString();
        for (const QString& file : earlier) {
            QFile kept(file);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll().toStdString(), "earlier") << file.toStdString();
        }
    }
}

// The expected title is the whole file name with its .pdf suffix, as found in the folder.
TEST_F(Export, VectorPdfIsTitledByItsFileName)
{
    studio->canvas_export().save_vector_art();
    ASSERT_TRUE(dialogs->errors_shown.isEmpty()) << dialogs->errors_shown.join('\n').toStdString();
    const QStringList pdfs = QDir(home.exports()).entryList({"*.pdf"}, QDir::Files);
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_EQ(testing::pdf_information(QDir(home.exports()).filePath(pdfs[0]), "Title"), pdfs[0]);
}

TEST_F(Export, PlantedSymbolicLinksAreNeverWrittenThrough)
{
    // The folder has to exist before links can be put in it; otherwise the save would create it
    // empty.
    QDir().mkpath(home.exports());
    const QString victim = QDir(home.path()).filePath("victim.txt");
    testing::write_file(victim, "precious");
    const QString nowhere = QDir(home.path()).filePath("nowhere");
    // Links at every name of the coming seconds: one to a file, the others dangling.
    const QDateTime now = QDateTime::currentDateTime();
    for (int second = 0; second < 5; ++second) {
        const QString base =
            QDir(home.exports())
                .filePath("dot_art-" + now.addSecs(second).toString("yyyyMMdd-HHmmss"));
        // The PNG link leads to a real file, which a write through it would overwrite. The other
        // two dangle: an existence check that follows links calls such names free, and writing
        // there would create the target.
        QFile::link(victim, base + ".png");
        QFile::link(nowhere + ".ps", base + ".ps");
        QFile::link(nowhere + ".jpg", base + ".jpg");
    }
    studio->canvas_export().save_current_art();

    EXPECT_TRUE(dialogs->errors_shown.isEmpty()) << dialogs->errors_shown.join('\n').toStdString();
    QFile precious(victim);
    ASSERT_TRUE(precious.open(QIODevice::ReadOnly));
    EXPECT_EQ(precious.readAll(), "precious");
    // Neither target may have come into being, which would show a write through a dangling link.
    for (const char* ending : {".ps", ".jpg"}) EXPECT_FALSE(QFileInfo::exists(nowhere + ending));
    const QRegularExpression saved("Tallennettu: (dot_art-\\d{8}-\\d{6}-2)\\.png");
    const QRegularExpressionMatch match = saved.match(status());
    ASSERT_TRUE(match.hasMatch()) << status().toStdString();
    // The status gives the base that was used, and the PNG under it must be a file of its own
    // rather than another link.
    EXPECT_FALSE(QFileInfo(QDir(home.exports()).filePath(match.captured(1) + ".png")).isSymLink());
}

// HOME as a program may find it; all but a full path mean the account's home.
class HomeVariable : public ::testing::TestWithParam<const char*> {
protected:
    // The environment belongs to the whole process, so HOME is kept here and put back by the
    // destructor before the next case runs.
    HomeVariable() : previous_(qgetenv("HOME")) {}
    ~HomeVariable() override { qputenv("HOME", previous_); }

private:
    QByteArray previous_;
};

TEST_P(HomeVariable, OtherThanAFullPathMeansTheAccountsHome)
{
    const char* value = GetParam();
    // A null parameter stands for no variable at all, which differs from the empty string set by
    // qputenv().
    if (value == nullptr) {
        qunsetenv("HOME");
    } else {
        qputenv("HOME", value);
    }
    // The account's home comes from the user database, so the expected path does not depend on the
    // HOME being tested.
    const QString account_home = QFile::decodeName(::getpwuid(::getuid())->pw_dir);
    EXPECT_EQ(CanvasExport::get_output_dir(), QDir(account_home).filePath("QuilloryExports"));
}

// Names for the HOME values: unset, empty, a relative path and ".".
std::string home_case_name(const ::testing::TestParamInfo<const char*>& info)
{
    // The null test comes first because the next line reads through the pointer. GoogleTest takes
    // letters, digits and underscores in case names, so the values themselves, such as
    // "relative/home", would not do.
    if (info.param == nullptr) return "unset";
    if (*info.param == '\0') return "empty";
    return std::string_view(info.param) == "." ? "dot" : "relative";
}

INSTANTIATE_TEST_SUITE_P(UnsetEmptyOrRelative, HomeVariable,
                         ::testing::Values(nullptr, "", "relative/home", "."), home_case_name);

TEST_F(Export, FileWhereTheFolderShouldBeIsReportedAndTheDrawingStays)
{
    testing::write_file(home.exports(), "not a folder");
    studio->canvas_export().save_current_art();
    ASSERT_EQ(dialogs->errors_shown.size(), 1);
    EXPECT_TRUE(dialogs->errors_shown[0].startsWith("Tallennus epäonnistui:\n"));
    EXPECT_TRUE(dialogs->errors_shown[0].contains("ei ole kansio"));
    // The status still holds its starting text: a failed save speaks through the dialog and leaves
    // the status as it was.
    EXPECT_EQ(status(), "Lataa kuva ja valitse taidetyyli.");

    choose_photo();
    studio->create_art();
    // The drawing itself succeeds, but its auto-save meets the same file, and the failure is
    // reported as one of the drawing. It is the second error, since the list keeps the one from
    // the save above.
    EXPECT_EQ(status(), "Piirtäminen epäonnistui.");
    ASSERT_EQ(dialogs->errors_shown.size(), 2);
    EXPECT_TRUE(dialogs->errors_shown[1].startsWith("Piirtäminen epäonnistui:\n"));
    EXPECT_EQ(drawing().size(), 100u);  // the finished picture stays on screen
}

// Saving may create the export folder but not the home folder above it, so a HOME that leads
// nowhere gives an error and no new directories.
TEST_F(Export, MissingHomeFolderIsNotCreated)
{
    qputenv("HOME", QDir(home.path()).filePath("gone").toUtf8());
    studio->canvas_export().save_current_art();
    ASSERT_EQ(dialogs->errors_shown.size(), 1);
    EXPECT_TRUE(dialogs->errors_shown[0].endsWith("ei voitu luoda: tiedostoa tai kansiota ei ole."))
        << dialogs->errors_shown[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(QDir(home.path()).filePath("gone")));
}

// "Avaa vientikansio" with a desktop whose xdg-open answers as a table row
// says: a fake xdg-open alone in PATH, which notes what it was asked to open.
struct FileManagerCase {
    const char* what;
    const char* xdg_open;  // the script's body; nullptr for no xdg-open at all
    // Whether the studio must show an error with the folder's path.
    bool reported;
};

// Puts a temporary folder in place of PATH, so that a real xdg-open on the machine cannot be found
// and start a file manager. The old PATH comes back in the destructor.
class OpenExportFolder : public StudioFixture,
                         public ::testing::WithParamInterface<FileManagerCase> {
protected:
    OpenExportFolder() : previous_path_(qgetenv("PATH"))
    {
        if (GetParam().xdg_open != nullptr) {
            const QString script = programs_.filePath("xdg-open");
            // The note is written before the body runs, so even a script that fails or kills
            // itself leaves it. "$0" is the script's own path, which puts the note beside it as
            // xdg-open.ran, and printf adds no line break that would spoil the comparison of
            // paths.
            testing::write_file(script, QByteArray("#!/bin/sh\nprintf %s \"$1\" >\"$0.ran\"\n") +
                                            GetParam().xdg_open + '\n');
            // Without the execute permission the script could not be started, and each case would
            // look like a missing xdg-open.
            QFile::setPermissions(script, QFile::ReadOwner | QFile::ExeOwner);
        }
        // The script still runs with this PATH: /bin/sh is given in full, and printf, exit and
        // kill are built into the shell.
        qputenv("PATH", QFile::encodeName(programs_.path()));
    }
    ~OpenExportFolder() override { qputenv("PATH", previous_path_); }

    QTemporaryDir programs_;

private:
    QByteArray previous_path_;
};

TEST_P(OpenExportFolder, SaysSoAndGivesThePathWhenNoFileManagerTakesIt)
{
    studio->window().open_exports_action()->trigger();
    const bool started = GetParam().xdg_open != nullptr;
    const QString ran = programs_.filePath("xdg-open.ran");
    // Waits for whichever comes first, an error or the script's note. Without a script there will
    // be no note, so only an error ends the wait.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !dialogs->errors_shown.isEmpty() || (started && QFileInfo::exists(ran)); }));
    QTest::qWait(100);  // a report comes when xdg-open has ended, after it ran
    // The folder is made by the action itself and must be there even when nothing can show it.
    EXPECT_TRUE(QFileInfo(home.exports()).isDir());
    if (started) {
        EXPECT_EQ(QFile::decodeName(testing::read_file(ran)), home.exports());
    }
    ASSERT_EQ(dialogs->errors_shown.size(), GetParam().reported ? 1 : 0);
    if (GetParam().reported) {
        EXPECT_EQ(dialogs->errors_shown[0],
                  "Vientikansiota ei voitu näyttää: tiedostonhallintaa ei löydy.\nKansio on:\n" +
                      CanvasExport::get_output_dir());
    }
}

// Exit code 3 is how xdg-open says that a required tool is missing. "kill -9 $$" makes the shell
// end itself by a signal, so there is no ordinary exit code to read, and the last case has no
// program to start.
INSTANTIATE_TEST_SUITE_P(Desktops, OpenExportFolder,
                         ::testing::Values(FileManagerCase{"opened", "exit 0", false},
                                           FileManagerCase{"no_file_manager", "exit 3", true},
                                           FileManagerCase{"killed", "kill -9 $$", true},
                                           FileManagerCase{"no_xdg_open", nullptr, true}),
                         [](const ::testing::TestParamInfo<FileManagerCase>& info) {
                             return info.param.what;
                         });

// A disk that fills up while the PNG is written: half its bytes get through.
class FailingExport : public StudioFixture {
protected:
    // Hands the studio a writer with its own write function; the rest of the saving runs as usual.
    FailingExport()
        : StudioFixture(
              AtomicFileWriter([](int file, const char* bytes, std::size_t size) -> ssize_t {
                  // The function sees bytes and no file name, so it knows the PNG by its
                  // signature. Other files go through to the real write() and give the set
                  // something to clean up.
                  if (QByteArray::fromRawData(bytes, 4) == "\x89PNG") {
                      (void)::write(file, bytes, size / 2);
                      // Set after the partial write, which could change errno itself; -1 with
                      // ENOSPC is how write() reports a full disk.
                      errno = ENOSPC;
                      return -1;
                  }
                  return ::write(file, bytes, size);
              }))
    {
    }
};

TEST_F(FailingExport, LeavesNoneOfTheSetAndSaysWhichFileFailed)
{
    studio->canvas_export().save_current_art();
    ASSERT_EQ(dialogs->errors_shown.size(), 1);
    EXPECT_TRUE(dialogs->errors_shown[0].startsWith("Tallennus epäonnistui:\n"));
    EXPECT_TRUE(dialogs->errors_shown[0].contains(".png ei voitu kirjoittaa: levy on täynnä."));
    // Hidden files are listed too, so a forgotten temporary file with a leading dot would also
    // fail the test.
    EXPECT_EQ(QDir(home.exports()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

}  // namespace
}  // namespace quillory

namespace quillory {
namespace {

// A tmpfs of its own as the home folder, tiny or read-only: the real failures
// of a full or write-protected disk, where the machine lets tests mount one
// (they run as root in CI).
class SmallDisk : public StudioFixture {
protected:
    // Mounts over the home folder, so a test has to call it before anything is saved there. Gives
    // false when mount fails or cannot be started, and the test then skips itself.
    bool mount_home(const QString& options)
    {
        mounted_ =
            QProcess::execute("mount", {"-t", "tmpfs", "-o", options, "tmpfs", home.path()}) == 0;
        return mounted_;
    }

    // Runs before the destructor of StudioFixture, so the studio still exists and may hold files
    // on the disk.
    ~SmallDisk() override
    {
        // Lazily: the disk goes as soon as nothing in this process holds it.
        if (mounted_) QProcess::execute("umount", {"--lazy", home.path()});
    }

private:
    // Stays false when the mount failed, so that the destructor does not unmount a disk that was
    // never there.
    bool mounted_ = false;
};

// The auto-save after the drawing needs far more than the 48 kilobytes of the disk. The error must
// name a file and the full disk, no exported file may remain, and the 42 × 900 = 37,800 shapes
// must still be in the drawing.
TEST_F(SmallDisk, FullDiskLeavesNoHalfWrittenFile)
{
    if (!mount_home("size=48k")) GTEST_SKIP() << "this machine lets no test mount a tmpfs";
    choose(some_photo());
    studio->settings().art_var.set("Random Walk Art");
    studio->settings().size_var.set("A4");  // about a megabyte of PostScript
    studio->create_art();

    EXPECT_EQ(status(), "Piirtäminen epäonnistui.");
    ASSERT_EQ(dialogs->errors_shown.size(), 1);
    EXPECT_TRUE(dialogs->errors_shown[0].startsWith("Piirtäminen epäonnistui:\nTiedostoa "));
    EXPECT_TRUE(dialogs->errors_shown[0].endsWith("levy on täynnä."))
        << dialogs->errors_shown[0].toStdString();
    EXPECT_TRUE(home.exported_files().isEmpty()) << home.exported_files().join(' ').toStdString();
    EXPECT_EQ(drawing().size(), 42u * 900u);  // the picture stays on screen
}

// The failure comes at the first step, creating the export folder, so the empty surface is enough
// and no photo is chosen.
TEST_F(SmallDisk, ReadOnlyHomeIsReported)
{
    if (!mount_home("size=64k,ro")) GTEST_SKIP() << "this machine lets no test mount a tmpfs";
    studio->canvas_export().save_current_art();
    ASSERT_EQ(dialogs->errors_shown.size(), 1);
    EXPECT_TRUE(dialogs->errors_shown[0].endsWith("ei voitu luoda: levy on kirjoitussuojattu."))
        << dialogs->errors_shown[0].toStdString();
}

}  // namespace
}  // namespace quillory
