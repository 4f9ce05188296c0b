#include "picture_printing.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>

#include <optional>
#include <stdexcept>

#include "busy_state.h"
#include "canvas_export.h"
#include "drawing/turtle_screen.h"
#include "files/qt_failure.h"
#include "files/recipe_rendering.h"
#include "picture_painting.h"
#include "qt_text.h"
#include "run_while_repainting.h"
#include "studio_document.h"
#include "studio_settings.h"
#include "user_dialogs.h"

namespace quillory {
namespace {

// Where a print-size PNG is offered: beside the exports where there are
// any; otherwise a name alone, which the save dialog puts in the Pictures folder.
QString print_size_folder()
{
    try {
        const QString exports = CanvasExport::get_output_dir();
        if (QFileInfo(exports).isDir()) return exports;
    } catch (const std::runtime_error&) {
    }
    return {};
}

// The path with ".png" added when the name typed lacks it.
QString with_png_suffix(const QString& path)
{
    if (path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) return path;
    return path + QStringLiteral(".png");
}

// Whether the folder holds an entry of this name, a dangling link too.
bool entry_exists(const QString& path)
{
    const QFileInfo entry(path);
    return entry.exists() || entry.isSymLink();
}

[[noreturn]] void fail_to_print(const QPrinter& printer)
{
    if (!printer.outputFileName().isEmpty()) {
        fail(QStringLiteral("Tiedostoon %1 ei voitu kirjoittaa.").arg(printer.outputFileName()));
    }
    fail(QStringLiteral("Tulostin %1 ei ottanut työtä vastaan.").arg(printer.printerName()));
}

}  // namespace

void print_picture(QPrinter& printer, const TurtleScreen& screen)
{
    QPainter painter;
    if (!painter.begin(&printer)) fail_to_print(printer);
    // The painter's origin is the printable area's corner.
    paint_picture(painter, screen, QRectF(0, 0, printer.width(), printer.height()));
    if (!painter.end() || printer.printerState() == QPrinter::Error) fail_to_print(printer);
}

PicturePrinting::PicturePrinting(StudioDocument& document, StudioSettings& settings,
                                 BusyState& busy, UserDialogs& dialogs, AtomicFileWriter writer)
    : document_(document),
      settings_(settings),
      busy_(busy),
      dialogs_(dialogs),
      writer_(std::move(writer))
{
}

void PicturePrinting::print()
{
    if (busy_.active() || document_.turtle_screen() == nullptr) return;
    QPrinter printer(QPrinter::HighResolution);
    const TurtleScreen& offered = *document_.turtle_screen();
    // A landscape picture fills a landscape page; the dialog can turn it.
    printer.setPageOrientation(offered.width() >= offered.height() ? QPageLayout::Landscape
                                                                   : QPageLayout::Portrait);
    const std::optional<Recipe> recipe = document_.recipe();
    printer.setDocName(QStringLiteral("Quillory – ") +
                       (recipe ? to_qstring(recipe->style) : settings_.art_var.get()));
    if (!dialogs_.choose_printer(printer)) return;
    const std::optional<QString> failure =
        busy_.run_catching([&] { print_picture(printer, *document_.turtle_screen()); });
    if (failure) {
        dialogs_.show_error(QStringLiteral("Tulostus epäonnistui:\n") + *failure);
        return;
    }
    settings_.status_var.set(
        printer.outputFileName().isEmpty()
            ? QStringLiteral("Kuva lähetetty tulostimelle %1.").arg(printer.printerName())
            : QStringLiteral("Kuva tulostettu tiedostoon %1.")
                  .arg(QFileInfo(printer.outputFileName()).fileName()));
}

QString PicturePrinting::proposed_print_size_path(const QString& style, int scale) const
{
    const QString slug = QString(style).toLower().replace(' ', '_');
    const QString timestamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString name = QStringLiteral("%1-%2-%3x.png").arg(slug, timestamp).arg(scale);
    const QString folder = print_size_folder();
    return folder.isEmpty() ? name : QDir(folder).filePath(name);
}

void PicturePrinting::save_print_size(int scale)
{
    if (busy_.active()) return;
    const std::optional<Recipe> recipe = document_.recipe();
    if (!recipe) return;
    const SaveAnswer answer =
        dialogs_.choose_save_path(proposed_print_size_path(to_qstring(recipe->style), scale),
                                  QStringLiteral("PNG-kuvat (*.png)"));
    if (answer.path.isEmpty()) return;
    const QString path = with_png_suffix(answer.path);
    // The dialog asked about the name as typed; the suffix added names
    // another file, which is replaced only when the user says so.
    if (path != answer.path && entry_exists(path) && !dialogs_.confirm_replacing(path)) return;

    const QString status_before = settings_.status_var.get();
    settings_.status_var.set(
        QStringLiteral("Piirretään kuvaa tulostuskokoon %1×, hetki...").arg(scale));
    const std::optional<QString> failure = busy_.run_catching([&] {
        // Seconds at 8 ×: drawn and written beside the window, which repaints.
        run_while_repainting(
            [&] { writer_.save(path, render_recipe(*recipe, PictureFormat::PNG, scale)); });
    });
    if (failure) {
        settings_.status_var.set(status_before);
        dialogs_.show_error(QStringLiteral("Tallennus epäonnistui:\n") + *failure);
        return;
    }
    settings_.status_var.set(QStringLiteral("Tallennettu tulostuskoossa (%1 × %2 pikseliä): %3")
                                 .arg(recipe->width * scale)
                                 .arg(recipe->height * scale)
                                 .arg(QFileInfo(path).fileName()));
}

}  // namespace quillory
