#pragma once

#include <QDialog>

class QLabel;
class QListView;
class QProgressBar;

namespace quillory {

class GalleryModel;

// "Galleria": the session's pictures and the export folder's, each part a
// grid of thumbnails, newest first. Arrows move, Tab goes from part to
// part, Enter or a double click chooses a picture, Esc cancels a batch of
// variations while one is drawn and otherwise closes the window. It only
// shows and reports; the studio puts a chosen picture on the canvas.
class GalleryWindow : public QDialog {
    Q_OBJECT
public:
    GalleryWindow(GalleryModel& session, GalleryModel& exports, QWidget* parent);

    // A batch of variations has `done` of its `total` pictures ready; it
    // shows as a bar over the session's pictures until hide_progress.
    void show_progress(int done, int total);
    void hide_progress();
    [[nodiscard]] bool shows_progress() const;

    [[nodiscard]] QListView* session_view() const { return session_view_; }
    [[nodiscard]] QListView* exports_view() const { return exports_view_; }
    [[nodiscard]] QProgressBar* progress_bar() const { return progress_; }

Q_SIGNALS:
    // Row `row` of the session's pictures, or of the export folder's, was chosen.
    void session_picture_chosen(int row);
    void exported_picture_chosen(int row);
    // Esc while a batch is drawn.
    void cancel_requested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QListView* build_view(GalleryModel& model, const QString& name);

    QListView* session_view_ = nullptr;
    QListView* exports_view_ = nullptr;
    QProgressBar* progress_ = nullptr;
};

}  // namespace quillory
