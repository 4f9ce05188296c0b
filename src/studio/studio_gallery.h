#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>

#include <memory>

#include "gallery_model.h"
#include "gallery_window.h"
#include "variation_batch.h"

class QShortcut;

namespace quillory {

class Studio;
class UserDialogs;

// The gallery and the variations, for the studio: keeps the session's
// pictures as the history adds them, lists the export folder when the
// gallery opens, draws batches of variations beside the window and puts a
// chosen picture on the canvas through the studio's own actions.
class StudioGallery : public QObject {
    Q_OBJECT
public:
    StudioGallery(Studio& studio, UserDialogs& dialogs);
    ~StudioGallery() override;

    // "Galleria", Ctrl+G: shows the gallery, the export folder listed afresh,
    // the keyboard on the session's pictures.
    void open();
    // "Luo muunnelmia", Shift+F5: draws VariationBatch::SIZE pictures of the
    // selected style and parameter with the palette in use, each with a seed
    // of its own, beside the window; each joins the history and shows in the
    // gallery as it is ready, and the status line counts them. Without a
    // palette an error box says so. Does nothing while the studio is busy or
    // a batch is drawn.
    void create_variations();
    // Esc while a batch is drawn: stops it; the pictures ready stay.
    void cancel_variations();

    [[nodiscard]] GalleryModel& session_pictures() { return session_; }
    [[nodiscard]] GalleryModel& exported_pictures() { return exports_; }
    // The gallery's window, or nullptr before it first opens.
    [[nodiscard]] GalleryWindow* window() const { return window_; }
    // The batch being drawn, or the last one; nullptr before the first.
    [[nodiscard]] const VariationBatch* batch() const { return batch_.get(); }

private:
    void show_window();
    void take_added_picture();
    void take_variation(const Recipe& recipe, const QImage& thumbnail);
    void end_variations();
    void choose_session_picture(int row);
    void choose_exported_picture(int row);
    void report_progress();

    Studio& studio_;
    UserDialogs& dialogs_;
    GalleryModel session_;
    GalleryModel exports_;
    QPointer<GalleryWindow> window_;
    std::unique_ptr<VariationBatch> batch_;
    // The thumbnail of the variation joining the history, taken by the
    // session's list when the history announces it.
    QImage offered_thumbnail_;
    // Esc on the main window while a batch is drawn.
    QShortcut* cancel_shortcut_ = nullptr;
};

}  // namespace quillory
