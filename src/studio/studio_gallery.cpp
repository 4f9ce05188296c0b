/*
 * Feeds two picture lists, one from the document's history and one from the export folder, and
 * runs at most one batch of variations at a time. A variation that is ready goes into the
 * document's history, whose signal comes back here and puts it in the session's list. A row chosen
 * in the gallery goes to the studio as a history index or a file path. A batch is kept after its
 * end, until the next one replaces it.
 */
#include "studio_gallery.h"

#include <QListView>
#include <QShortcut>

#include "canvas_export.h"
#include "drawing/art_styles.h"
#include "files/exported_pictures.h"
#include "files/picture_thumbnail.h"
#include "studio.h"
#include "studio_window.h"
#include "user_dialogs.h"

namespace quillory {

// The studio's window must exist by now: both lists take its pixel ratio, and the shortcut takes
// it as parent.
StudioGallery::StudioGallery(Studio& studio, UserDialogs& dialogs)
    : studio_(studio),
      dialogs_(dialogs),
      session_(studio.window().devicePixelRatioF()),
      exports_(studio.window().devicePixelRatioF())
{
    connect(&studio_.document(), &StudioDocument::picture_added, this,
            &StudioGallery::take_added_picture);
    cancel_shortcut_ = new QShortcut(QKeySequence(Qt::Key_Escape), &studio_.window());
    // Enabled only from create_variations to end_variations, so that Esc is left alone the rest of
    // the time.
    cancel_shortcut_->setEnabled(false);
    connect(cancel_shortcut_, &QShortcut::activated, this, &StudioGallery::cancel_variations);
}

StudioGallery::~StudioGallery() = default;

void StudioGallery::open()
{
    if (studio_.busy().active()) return;
    try {
        exports_.show_files(exported_picture_files(CanvasExport::get_output_dir()));
    } catch (const std::runtime_error&) {
        // Without a home folder there is no export folder to list.
        exports_.show_files({});
    }
    show_window();
}

void StudioGallery::show_window()
{
    // Null again if the window has been destroyed, as window_ is a QPointer; a new one is then
    // built and connected.
    if (window_ == nullptr) {
        window_ = new GalleryWindow(session_, exports_, &studio_.window());
        StudioWindow& main = studio_.window();
        // Its shortcuts work in the gallery too.
        window_->addActions({main.gallery_action(), main.variations_action()});
        connect(window_, &GalleryWindow::session_picture_chosen, this,
                &StudioGallery::choose_session_picture);
        connect(window_, &GalleryWindow::exported_picture_chosen, this,
                &StudioGallery::choose_exported_picture);
        connect(window_, &GalleryWindow::cancel_requested, this, &StudioGallery::cancel_variations);
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
    window_->session_view()->setFocus(Qt::OtherFocusReason);
}

void StudioGallery::create_variations()
{
    // Nothing here marks the studio busy while a batch is drawn, so a running batch is checked for
    // on its own.
    if (studio_.busy().active() || (batch_ && batch_->running())) return;
    const StudioDocument& document = studio_.document();
    if (!document.has_image()) {
        dialogs_.show_error(QStringLiteral("Valitse ensin kuva, jotta värit saadaan poimittua."));
        return;
    }
    StudioSettings& settings = studio_.settings();
    const ArtStyle& style = settings.selected_style();
    const std::string parameter = settings.parameter_var(style).get().toStdString();
    const int width = static_cast<int>(THUMBNAIL_WIDTH * studio_.window().devicePixelRatioF());
    batch_.reset();  // the last one's threads, cancelled, end first
    batch_ = std::make_unique<VariationBatch>(
        VariationBatch::make_recipes(std::string(style.name), parameter, document.rgb_colors()),
        width);
    connect(batch_.get(), &VariationBatch::picture_ready, this, &StudioGallery::take_variation);
    connect(batch_.get(), &VariationBatch::finished, this, &StudioGallery::end_variations);
    cancel_shortcut_->setEnabled(true);
    open();
    report_progress();
}

void StudioGallery::cancel_variations()
{
    // Only asks the batch to stop; the closing status and switching off the shortcut are left to
    // end_variations.
    if (batch_) batch_->cancel();
}

void StudioGallery::take_added_picture()
{
    const PictureHistory& history = studio_.document().history();
    session_.add_newest(history.recipe(history.size() - 1), offered_thumbnail_);
    // The history may have dropped its oldest picture to make room: if it held 10 and still does,
    // the list has grown to 11 and is cut back to 10.
    session_.keep_newest(history.size());
}

void StudioGallery::take_variation(const Recipe& recipe, const QImage& thumbnail)
{
    // Set before the history is told, because add_to_history emits picture_added and
    // take_added_picture runs inside that call.
    offered_thumbnail_ = thumbnail;
    studio_.document().add_to_history(recipe);
    // Left in place, this thumbnail would also be offered for the next picture drawn on the
    // canvas.
    offered_thumbnail_ = QImage();
    report_progress();
}

void StudioGallery::report_progress()
{
    const int done = batch_->done();
    const int total = batch_->total();
    if (window_ != nullptr) window_->show_progress(done, total);
    studio_.settings().status_var.set(
        QStringLiteral("Luodaan muunnelmia: %1/%2 valmiina…").arg(done).arg(total));
}

void StudioGallery::end_variations()
{
    cancel_shortcut_->setEnabled(false);
    if (window_ != nullptr) window_->hide_progress();
    const int done = batch_->done();
    const int total = batch_->total();
    // A count short of the total means the batch stopped early: 5 of 12 gives the second text,
    // with 5/12 in it.
    const QString status =
        done == total
            ? QStringLiteral("Muunnelmat valmiina: %1 kuvaa galleriassa, valitse niistä yksi.")
                  .arg(done)
            : QStringLiteral("Muunnelmat keskeytetty: %1/%2 kuvaa galleriassa.")
                  .arg(done)
                  .arg(total);
    studio_.settings().status_var.set(status);
    if (!batch_->failure().isEmpty()) {
        dialogs_.show_error(QStringLiteral("Muunnelman piirtäminen epäonnistui:\n") +
                            batch_->failure());
    }
}

void StudioGallery::choose_session_picture(int row)
{
    const std::size_t count = studio_.document().history().size();
    // Rows run newest first, the history oldest first: of 5 pictures, row 0 is index 4 and row 4
    // is index 0. The check keeps that subtraction from wrapping below zero.
    if (row < 0 || static_cast<std::size_t>(row) >= count) return;
    studio_.choose_history_picture(count - 1 - static_cast<std::size_t>(row));
}

void StudioGallery::choose_exported_picture(int row)
{
    const QString path = exports_.path(row);
    if (!path.isEmpty()) studio_.open_picture_file(path);
}

}  // namespace quillory
