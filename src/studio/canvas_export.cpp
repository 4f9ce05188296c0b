/*
 * Saves the current picture as a raster and PostScript set or as an SVG and PDF pair, copies it to
 * the clipboard and opens the export folder. Both saves take the same path: check that a surface
 * exists, make the folder, build a base name from style and time, produce the file contents in
 * memory, and hand them to the writer, which returns the base name it used. Helpers fail by
 * throwing; the two interactive saves catch that within the busy state and show the error box
 * after it ends.
 */
#include "canvas_export.h"

#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cerrno>
#include <optional>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "busy_state.h"
#include "file_manager.h"
#include "files/pdf_writer.h"
#include "files/postscript_writer.h"
#include "files/qt_failure.h"
#include "files/svg_writer.h"
#include "files/temporary_file.h"
#include "imaging.h"
#include "studio_document.h"
#include "studio_settings.h"
#include "user_dialogs.h"

namespace quillory {
namespace {

constexpr int JPEG_QUALITY = 95;

// Creates the export folder itself when missing, never its parents.
void ensure_folder(const QString& path)
{
    const QFileInfo folder(path);
    // isDir follows symbolic links, so a link to a folder is accepted as the export folder.
    if (folder.isDir()) return;
    if (folder.exists()) fail(QStringLiteral("%1 on olemassa, mutta se ei ole kansio.").arg(path));
    if (::mkdir(QFile::encodeName(path).constData(), 0777) != 0) {
        fail(QStringLiteral("Kansiota %1 ei voitu luoda: %2.")
                 .arg(path, system_error_reason(errno)));
    }
}

// Every file an export or a vector save writes: a base name taken by any of
// them is taken for both, so that one number names one picture.
const QStringList EXPORT_SUFFIXES{".ps", ".png", ".jpg", ".svg", ".pdf"};

// The user's home folder: HOME when it is an absolute path, else the
// account's own. Qt would fall back to the root folder.
QString home_folder()
{
    const QByteArray home = qgetenv("HOME");
    if (home.startsWith('/')) return QFile::decodeName(home);
    // The entry lives in storage that a later lookup may overwrite, so its path is converted to a
    // QString of its own before returning.
    const passwd* account = ::getpwuid(::getuid());
    if (account != nullptr && account->pw_dir != nullptr && account->pw_dir[0] == '/') {
        return QFile::decodeName(account->pw_dir);
    }
    fail(QStringLiteral("Kotikansiota ei löydy."));
}

// Wraps the text without copying it, so the string must outlive the array. A temporary passed
// inside the save_new_set call qualifies: it lives until that whole expression ends.
QByteArray raw_bytes(const std::string& text)
{
    return QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size()));
}

QString file_name(const QString& path)
{
    return QFileInfo(path).fileName();
}

}  // namespace

CanvasExport::CanvasExport(StudioDocument& document, StudioSettings& settings, BusyState& busy,
                           UserDialogs& dialogs, AtomicFileWriter writer)
    : document_(document),
      settings_(settings),
      busy_(busy),
      dialogs_(dialogs),
      writer_(std::move(writer))
{
}

QString CanvasExport::get_output_dir()
{
    return QDir(home_folder()).filePath(QStringLiteral("QuilloryExports"));
}

QString CanvasExport::base_path(const QString& folder) const
{
    // A style named "Soft Waves" becomes "soft_waves". The time stamp counts whole seconds, so two
    // saves within one second ask for the same base; callers must name their files by what
    // save_new_set returns.
    const QString slug = settings_.art_var.get().toLower().replace(' ', '_');
    const QString timestamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    return QDir(folder).filePath(slug + '-' + timestamp);
}

TurtleScreen& CanvasExport::current_screen() const
{
    TurtleScreen* screen = document_.turtle_screen();
    // The dereference below relies on fail throwing rather than returning.
    if (screen == nullptr) fail(QStringLiteral("Canvasia ei ole vielä luotu."));
    return *screen;
}

// Asks for the surface before touching the disk, so a save without a picture leaves no new folder
// behind.
QString CanvasExport::prepare_base_path() const
{
    (void)current_screen();
    const QString folder = get_output_dir();
    ensure_folder(folder);
    return base_path(folder);
}

// A document without a recipe gives an empty string, which is passed to the encoders like any
// other.
std::string CanvasExport::recipe_line() const
{
    const std::optional<Recipe> recipe = document_.recipe();
    return recipe ? recipe_json(*recipe) : std::string();
}

// Lets every failure through as an exception and does not enter the busy state itself;
// save_current_art adds both the busy time and the error box.
ExportedFiles CanvasExport::export_art()
{
    const QString base = prepare_base_path();
    TurtleScreen& screen = current_screen();
    screen.update();  // the raster then holds every shape the PostScript does

    const std::string recipe = recipe_line();
    // One image feeds both encoders, so the PNG and the JPEG come from the same pixels.
    const QImage shown = current_picture();
    const QString saved =
        writer_.save_new_set(base,
                             {{".ps", raw_bytes(postscript_document(screen, recipe))},
                              {".png", encode_png(shown, {.recipe = recipe})},
                              {".jpg", encode_jpeg(shown, JPEG_QUALITY, {.recipe = recipe})}},
                             EXPORT_SUFFIXES);
    // Reached only when save_new_set has not thrown, so a failed export does not mark the document
    // as saved.
    document_.mark_saved();
    return {saved + ".png", saved + ".jpg", saved + ".ps"};
}

void CanvasExport::save_vector_art()
{
    if (busy_.active()) return;
    const std::optional<QString> failure = busy_.run_catching([&] {
        const QString base = prepare_base_path();
        const TurtleScreen& screen = current_screen();
        const std::string recipe = recipe_line();
        const std::string title = file_name(base + ".pdf").toStdString();
        const QString saved =
            writer_.save_new_set(base,
                                 {{".svg", raw_bytes(svg_document(screen, recipe))},
                                  {".pdf", pdf_document(screen, recipe, title)}},
                                 EXPORT_SUFFIXES);
        // Still inside the guarded work: a save that throws skips this and leaves the previous
        // status text in place.
        settings_.status_var.set(QStringLiteral("Tallennettu: %1 ja %2")
                                     .arg(file_name(saved + ".svg"), file_name(saved + ".pdf")));
    });
    if (failure) dialogs_.show_error(QStringLiteral("Tallennus epäonnistui:\n") + *failure);
}

QImage CanvasExport::current_picture() const
{
    // The surface's own raster: the whole picture at its full size, however
    // large the window shows it.
    const QImage& picture = current_screen().raster();
    // Stops a null image here, before it can reach an encoder or replace what the clipboard holds.
    if (picture.isNull()) fail(QStringLiteral("Canvasin kuvaa ei saatu talteen."));
    return picture;
}

void CanvasExport::copy_picture() const
{
    // Without a surface, copying quietly does nothing, whereas save_current_art tells the user.
    if (document_.turtle_screen() == nullptr) return;
    try {
        QGuiApplication::clipboard()->setImage(current_picture());
        settings_.status_var.set(QStringLiteral("Kuva kopioitu leikepöydälle."));
    } catch (const std::runtime_error& error) {
        dialogs_.show_error(QString::fromUtf8(error.what()));
    }
}

void CanvasExport::remove_stale_temporaries()
{
    try {
        (void)remove_stale_temporary_files(QFile::encodeName(get_output_dir()).toStdString());
    } catch (const std::runtime_error&) {
        // Without a home folder there is no export folder to tidy.
    }
}

void CanvasExport::open_export_folder()
{
    try {
        const QString folder = get_output_dir();
        ensure_folder(folder);
        // The callback holds its own copy of folder, which stays valid even if it runs after this
        // function has returned. Errors from finding or making the folder take the catch below
        // instead.
        show_in_file_manager(folder, &lifetime_, [this, folder] {
            dialogs_.show_error(
                QStringLiteral("Vientikansiota ei voitu näyttää: tiedostonhallintaa ei löydy.\n"
                               "Kansio on:\n%1")
                    .arg(folder));
        });
    } catch (const std::runtime_error& error) {
        dialogs_.show_error(QString::fromUtf8(error.what()));
    }
}

// True means that the whole set was written. False covers three cases: other work is running,
// there is no surface, or the save failed; the first of these shows no message.
bool CanvasExport::save_current_art()
{
    if (busy_.active()) return false;
    if (document_.turtle_screen() == nullptr) {
        dialogs_.show_error(QStringLiteral("Luo ensin art, jotta sen voi tallentaa."));
        return false;
    }
    const std::optional<QString> failure = busy_.run_catching([&] {
        const ExportedFiles files = export_art();
        settings_.status_var.set(
            QStringLiteral("Tallennettu: %1, %2 ja %3")
                .arg(file_name(files.png), file_name(files.jpg), file_name(files.ps)));
    });
    if (failure) dialogs_.show_error(QStringLiteral("Tallennus epäonnistui:\n") + *failure);
    return !failure;
}

}  // namespace quillory
