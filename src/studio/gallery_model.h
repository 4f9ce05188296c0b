#pragma once

#include <QAbstractListModel>
#include <QDateTime>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QThreadPool>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "files/exported_pictures.h"
#include "recipe/recipe.h"

namespace quillory {

// The pictures of one part of the gallery, newest first: those of the
// session, each known by its recipe, or those of the export folder, each
// known by its file until it is loaded. Thumbnails are made only when a view
// asks for one, on threads of their own, the latest asked for first, so that
// a folder of thousands lists at once and what is in view fills first. A
// file that turns out to hold no recipe leaves the list.
class GalleryModel : public QAbstractListModel {
    Q_OBJECT
public:
    // Thumbnails are made `pixel_ratio` × THUMBNAIL_WIDTH pixels wide, sharp
    // on a screen of that ratio.
    explicit GalleryModel(qreal pixel_ratio = 1.0, QObject* parent = nullptr);
    // Waits for the thumbnail being made; drops those waiting.
    ~GalleryModel() override;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    // The thumbnail (a blank one, asking for it, until made), a short label,
    // and as tooltip and accessible text the style, parameter, seed and time.
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;

    // A picture of the session, added to the history now, goes first; a
    // `thumbnail` at hand is used, else one is made when shown.
    void add_newest(const Recipe& recipe, const QImage& thumbnail = {});
    // Keeps the newest `count` pictures, as the history keeps its newest.
    void keep_newest(std::size_t count);
    // The export folder's pictures, `files` newest first, in place of those
    // listed; a thumbnail made already for a file unchanged since is kept.
    void show_files(const std::vector<ExportedPictureFile>& files);

    // The recipe of `row`: a session picture's always, a file's once loaded.
    [[nodiscard]] std::optional<Recipe> recipe(int row) const;
    // The file of `row`; empty for a picture of the session.
    [[nodiscard]] QString path(int row) const;
    // Whether the thumbnail of `row` has been made.
    [[nodiscard]] bool has_thumbnail(int row) const;
    // How many thumbnails asked for are not made yet.
    [[nodiscard]] int thumbnails_pending() const { return pending_; }

private:
    struct Entry {
        std::uint64_t id = 0;
        QString path;
        std::optional<Recipe> recipe;
        QDateTime time;
        QPixmap thumbnail;
        mutable bool requested = false;
    };
    // What a thread made of an entry: its recipe and thumbnail, or nothing
    // (a file without a usable recipe).
    struct Made {
        std::optional<Recipe> recipe;
        QImage thumbnail;
    };

    void request_thumbnail(const Entry& entry) const;
    void take_made(std::uint64_t id, const Made& made);
    [[nodiscard]] int row_of(std::uint64_t id) const;
    [[nodiscard]] QPixmap pixmap_of(const QImage& image) const;
    [[nodiscard]] QString label(const Entry& entry) const;
    [[nodiscard]] QString description(const Entry& entry, const QString& separator) const;

    qreal pixel_ratio_;
    std::vector<Entry> entries_;
    std::uint64_t next_id_ = 1;
    // Mutable: a view asking for a row's thumbnail starts its making.
    mutable int pending_ = 0;
    mutable int priority_ = 0;
    mutable QThreadPool threads_;
};

}  // namespace quillory
