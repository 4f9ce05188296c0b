/*
 * Turns a photo into the document's palette and exports that palette as text or as a file.
 * Decoding, extracting and saving run inside busy_.run_catching, which hands back an error text on
 * failure; a new palette is built in a local first, so the document changes only after success.
 * The decoded photo stays in photo_, which lets set_colour_count extract again without the file,
 * and palette changes reach the preview label's tooltip through the document's signal.
 */
#include "palette_source.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QStringList>

#include <optional>

#include "busy_state.h"
#include "files/palette_files.h"
#include "imaging.h"
#include "palette/palette.h"
#include "studio_document.h"
#include "studio_settings.h"
#include "user_dialogs.h"

namespace quillory {
namespace {

constexpr int TOOLTIP_COLUMNS = 5;

QString code_of(Rgb colour)
{
    return QString::fromStdString(hex_code(colour));
}

// The palette as a table of swatches, each with its code, row by row.
QString palette_tooltip(const Palette& palette)
{
    QString rows;
    for (std::size_t index = 0; index < palette.size(); ++index) {
        if (index % TOOLTIP_COLUMNS == 0) rows += QStringLiteral("<tr>");
        const QString code = code_of(palette[index]);
        // One arg() call fills every %1, so the code serves as both the first cell's background
        // and the second cell's text.
        rows += QStringLiteral("<td bgcolor='%1' width='18'>&nbsp;</td><td><tt>%1</tt>&nbsp;</td>")
                    .arg(code);
        if (index % TOOLTIP_COLUMNS == TOOLTIP_COLUMNS - 1) rows += QStringLiteral("</tr>");
    }
    return QStringLiteral("<table cellspacing='2'>%1</table>").arg(rows);
}

// Whether the folder holds an entry of this name: a file, a folder, or a
// symbolic link, whether or not it points anywhere.
bool entry_exists(const QString& path)
{
    const QFileInfo entry(path);
    // exists() follows a link and is false for a dangling one, so isSymLink() is needed to count
    // that name as taken.
    return entry.exists() || entry.isSymLink();
}

}  // namespace

// Defined here because the header only declares Photo, and unique_ptr needs the complete type to
// delete it.
PaletteSource::~PaletteSource() = default;

PaletteSource::PaletteSource(StudioDocument& document, StudioSettings& settings, BusyState& busy,
                             UserDialogs& dialogs, QLabel* preview_label, AtomicFileWriter writer)
    : document_(document),
      settings_(settings),
      busy_(busy),
      dialogs_(dialogs),
      preview_label_(preview_label),
      writer_(std::move(writer)),
      colour_count_(palette_amount)
{
    // The label is the connection's context object, so the connection ends with it. PaletteSource
    // is no QObject, and the lambda captures the document and the label instead of this.
    QObject::connect(&document, &StudioDocument::palette_changed, preview_label,
                     [&document, preview_label] {
                         preview_label->setToolTip(palette_tooltip(document.rgb_colors()));
                     });
}

void PaletteSource::choose_image()
{
    if (busy_.active()) return;
    const QString path = dialogs_.choose_image_path();
    if (!path.isEmpty()) open_image(QFile::encodeName(path));
}

void PaletteSource::open_image(const QByteArray& native_path)
{
    if (busy_.active()) return;
    // The decoded name is what the document gets; the photo itself is loaded by the native bytes,
    // which stay intact even when they are not valid text.
    const QString path = QFile::decodeName(native_path);
    auto photo = std::make_unique<Photo>();
    Palette palette;
    const std::optional<QString> failure = busy_.run_catching([&] {
        *photo = load_photo(native_path.toStdString());
        palette = extract_palette(*photo, colour_count_);
    });
    if (failure) {
        dialogs_.show_error(QStringLiteral("Kuvan analysointi ei onnistunut:\n") + *failure);
        return;
    }
    if (palette.empty()) {
        dialogs_.show_error(
            QStringLiteral("Kuvasta ei löytynyt tarpeeksi värejä. Kokeile toista kuvaa."));
        return;
    }

    document_.set_image(path, std::move(palette));
    report_palette_size();
    show_image_preview(*photo);
    // Moved last: the preview above still reads through photo, which is null after the move. A
    // failed choice has returned by now, so the old photo stays with the old palette.
    photo_ = std::move(photo);
}

void PaletteSource::set_colour_count(int count)
{
    if (busy_.active() || count == colour_count_) return;
    // Stored before the photo check, so a count chosen with no photo applies when open_image
    // extracts the first palette.
    colour_count_ = count;
    if (!photo_) return;
    Palette palette;
    const std::optional<QString> failure =
        busy_.run_catching([&] { palette = extract_palette(*photo_, count); });
    // The photo gave a palette once; only memory could fail it now.
    if (failure || palette.empty()) {
        dialogs_.show_error(QStringLiteral("Kuvan analysointi ei onnistunut:\n") +
                            failure.value_or(QString()));
        return;
    }
    document_.set_image(document_.filepath(), std::move(palette));
    report_palette_size();
}

void PaletteSource::report_palette_size()
{
    // Counts the colours the document holds at this moment, so callers set the image first.
    settings_.status_var.set(QStringLiteral("Kuva ladattu. Paletissa %1 uniikkia väriä.")
                                 .arg(document_.palette().colours().size()));
}

void PaletteSource::copy_palette() const
{
    if (document_.rgb_colors().empty()) return;
    QStringList codes;
    for (const Rgb colour : document_.rgb_colors()) codes << code_of(colour);
    // Joining puts breaks only between the codes; the added one ends the last line too.
    QGuiApplication::clipboard()->setText(codes.join('\n') + '\n');
    settings_.status_var.set(
        QStringLiteral("Paletti kopioitu leikepöydälle: %1 väriä.").arg(codes.size()));
}

void PaletteSource::save_palette_file()
{
    if (busy_.active() || document_.rgb_colors().empty()) return;
    const QString photo = document_.filepath();
    const SaveAnswer answer = dialogs_.choose_save_path(
        proposed_palette_file_name(photo, PaletteFormat::GIMP), palette_file_filters());
    if (answer.path.isEmpty()) return;
    const PaletteFile file = palette_file_for(answer.path, answer.filter);
    // The dialog asked about the name as typed; a suffix added to it names
    // another file, which is replaced only when the user says so.
    if (file.path != answer.path && entry_exists(file.path) &&
        !dialogs_.confirm_replacing(file.path)) {
        return;
    }
    const std::optional<QString> failure = busy_.run_catching(
        [&] { save_palette(document_.rgb_colors(), palette_name_for(photo), file, writer_); });
    if (failure) {
        dialogs_.show_error(QStringLiteral("Paletin tallennus epäonnistui:\n") + *failure);
        return;
    }
    settings_.status_var.set(
        QStringLiteral("Paletti tallennettu: %1").arg(QFileInfo(file.path).fileName()));
}

void PaletteSource::show_image_preview(const Photo& photo)
{
    QPixmap preview;
    try {
        preview = QPixmap::fromImage(make_preview(photo, preview_label_->devicePixelRatioF()));
    } catch (const PhotoError&) {
        return;  // a failed preview is no failed choice: the old preview stays
    }
    // The label is touched only once a preview exists, so a null pixmap leaves the old one
    // showing.
    if (preview.isNull()) return;
    preview_label_->setText(QString());
    preview_label_->setPixmap(preview);
}

}  // namespace quillory
