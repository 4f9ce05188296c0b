#include "palette_source.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>

#include <optional>

#include "busy_state.h"
#include "palette.h"
#include "photo.h"
#include "studio_state.h"
#include "user_dialogs.h"

namespace quillory {

PaletteSource::PaletteSource(StudioState& state, StudioSettings& settings, BusyState& busy,
                             UserDialogs& dialogs, QLabel* preview_label)
    : state_(state),
      settings_(settings),
      busy_(busy),
      dialogs_(dialogs),
      preview_label_(preview_label)
{
}

void PaletteSource::choose_image()
{
    if (busy_.active()) return;
    const QString path = dialogs_.choose_image_path();
    if (path.isEmpty()) return;

    Photo photo;
    Palette palette;
    const std::optional<QString> failure = busy_.run_catching([&] {
        photo = load_photo(QFile::encodeName(path).toStdString());
        palette = extract_palette(photo);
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

    state_.filepath = path;
    state_.rgb_colors = std::move(palette);
    settings_.image_var.set(QFileInfo(path).fileName());
    settings_.status_var.set(
        QStringLiteral("Kuva ladattu. Paletissa %1 uniikkia väriä.").arg(state_.rgb_colors.size()));
    show_image_preview(photo);
}

void PaletteSource::show_image_preview(const Photo& photo)
{
    QPixmap preview;
    try {
        preview = QPixmap::fromImage(make_preview(photo));
    } catch (const PhotoError&) {
        return;  // a failed preview is no failed choice: the old preview stays
    }
    if (preview.isNull()) return;
    preview_label_->setText(QString());
    preview_label_->setPixmap(preview);
}

}  // namespace quillory
