/*
 * Keeps a list of picture entries and fills in their thumbnails as they are asked for. When data()
 * has no thumbnail for a row it returns a blank one and queues a job on the thread pool; the job
 * works on copies and posts its result to take_made() on the model's thread, so the entries and
 * counters need no lock. Rows can move or go while a job runs, so a job carries its entry's id,
 * and the row is looked up again when the result arrives.
 */
#include "gallery_model.h"

#include <QColor>
#include <QFileInfo>
#include <QLocale>
#include <QThread>

#include <algorithm>
#include <exception>
#include <utility>

#include "files/picture_thumbnail.h"
#include "qt_text.h"

namespace quillory {
namespace {

// What a thumbnail not yet made shows: the canvas host's grey.
constexpr QRgb BLANK_THUMBNAIL = 0xffe2e8f0;

// Lowercase and without padding: 255 gives "0xff".
QString hex_seed(std::uint64_t seed)
{
    return QStringLiteral("0x") + QString::number(seed, 16);
}

}  // namespace

GalleryModel::GalleryModel(qreal pixel_ratio, QObject* parent)
    : QAbstractListModel(parent), pixel_ratio_(pixel_ratio)
{
    threads_.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
}

GalleryModel::~GalleryModel()
{
    // Jobs hold a plain pointer to the model, so the waiting ones are dropped and the running ones
    // finished before any member goes. Results still queued for the model go with it.
    threads_.clear();
    threads_.waitForDone();
}

int GalleryModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant GalleryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const Entry& entry = entries_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DecorationRole:
            // Only this role starts a job; asking for the texts loads nothing.
            if (!entry.thumbnail.isNull()) return entry.thumbnail;
            request_thumbnail(entry);
            return pixmap_of({});
        case Qt::DisplayRole:
            return label(entry);
        case Qt::ToolTipRole:
            return description(entry, QStringLiteral("\n"));
        case Qt::AccessibleTextRole:
            return description(entry, QStringLiteral(", "));
        default:
            return {};
    }
}

void GalleryModel::add_newest(const Recipe& recipe, const QImage& thumbnail)
{
    beginInsertRows({}, 0, 0);
    Entry entry;
    // Ids are never reused, so a late result cannot land on a newer entry.
    entry.id = next_id_++;
    entry.recipe = recipe;
    entry.time = QDateTime::currentDateTime();
    if (!thumbnail.isNull()) entry.thumbnail = pixmap_of(thumbnail);
    entries_.insert(entries_.begin(), std::move(entry));
    endInsertRows();
}

void GalleryModel::keep_newest(std::size_t count)
{
    if (entries_.size() <= count) return;
    // The last row is inclusive: with 12 entries and a count of 10, rows 10 and 11 go.
    beginRemoveRows({}, static_cast<int>(count), rowCount() - 1);
    entries_.resize(count);
    endRemoveRows();
}

void GalleryModel::show_files(const std::vector<ExportedPictureFile>& files)
{
    beginResetModel();
    std::vector<Entry> listed;
    listed.reserve(files.size());
    for (const ExportedPictureFile& file : files) {
        // The saved time must match too, so a file written again under the same name gets a new
        // thumbnail.
        const auto known = std::ranges::find_if(entries_, [&](const Entry& entry) {
            return entry.path == file.path && entry.time == file.saved;
        });
        if (known != entries_.end() && !known->thumbnail.isNull()) {
            listed.push_back(std::move(*known));
        } else {
            // Also taken by a listed file whose thumbnail is not ready: it gets a new id, and the
            // result of its earlier job will find no row.
            Entry entry;
            entry.id = next_id_++;
            entry.path = file.path;
            entry.time = file.saved;
            listed.push_back(std::move(entry));
        }
    }
    entries_ = std::move(listed);
    endResetModel();
}

std::optional<Recipe> GalleryModel::recipe(int row) const
{
    // Covers -1, the row of an invalid index, as well.
    if (row < 0 || row >= rowCount()) return std::nullopt;
    return entries_[static_cast<std::size_t>(row)].recipe;
}

QString GalleryModel::path(int row) const
{
    if (row < 0 || row >= rowCount()) return {};
    return entries_[static_cast<std::size_t>(row)].path;
}

bool GalleryModel::has_thumbnail(int row) const
{
    return row >= 0 && row < rowCount() &&
           !entries_[static_cast<std::size_t>(row)].thumbnail.isNull();
}

void GalleryModel::request_thumbnail(const Entry& entry) const
{
    // Views ask again at every repaint; without this mark each one would queue another job.
    if (entry.requested) return;
    entry.requested = true;
    ++pending_;
    const int width = static_cast<int>(THUMBNAIL_WIDTH * pixel_ratio_);
    // Made on another thread, taken back on this one.
    auto* model = const_cast<GalleryModel*>(this);
    // Path and recipe are copied because entries_ may reallocate or drop the entry while the job
    // runs.
    auto make = [id = entry.id, path = entry.path, recipe = entry.recipe, width, model] {
        Made made;
        try {
            if (path.isEmpty()) {
                // An entry without a path comes from add_newest(), which sets its recipe, so there
                // is one to dereference.
                made = {recipe, thumbnail_of_recipe(*recipe, width)};
            } else {
                ExportedPicture loaded = load_exported_picture(path, width);
                made = {std::move(loaded.recipe), std::move(loaded.thumbnail)};
            }
        } catch (const std::exception&) {
            // Not a picture of the program's, or spoiled: it leaves the list.
        }
        // Posted after a failure too, with `made` empty, so that pending_ comes down and the row
        // is removed.
        QMetaObject::invokeMethod(
            model, [model, id, made] { model->take_made(id, made); }, Qt::QueuedConnection);
    };
    // The latest asked for first: what the view shows now.
    threads_.start(make, ++priority_);
}

void GalleryModel::take_made(std::uint64_t id, const Made& made)
{
    // Counted before the lookup, since a job whose row has gone is finished as well.
    --pending_;
    const int row = row_of(id);
    if (row < 0) return;  // listed no more
    if (!made.recipe || made.thumbnail.isNull()) {
        beginRemoveRows({}, row, row);
        entries_.erase(entries_.begin() + row);
        endRemoveRows();
        return;
    }
    Entry& entry = entries_[static_cast<std::size_t>(row)];
    entry.recipe = made.recipe;
    entry.thumbnail = pixmap_of(made.thumbnail);
    const QModelIndex changed = index(row);
    // No roles are named, so views refresh them all: a file's label changes from its name to its
    // style and parameter along with the picture.
    Q_EMIT dataChanged(changed, changed);
}

int GalleryModel::row_of(std::uint64_t id) const
{
    const auto found =
        std::ranges::find_if(entries_, [id](const Entry& entry) { return entry.id == id; });
    return found == entries_.end() ? -1 : static_cast<int>(found - entries_.begin());
}

QPixmap GalleryModel::pixmap_of(const QImage& image) const
{
    QPixmap pixmap;
    if (image.isNull()) {
        const int width = static_cast<int>(THUMBNAIL_WIDTH * pixel_ratio_);
        // Multiplies before dividing, as the whole-number quotient of the two canvas sides alone
        // would lose its fraction.
        pixmap = QPixmap(width, width * CANVAS_HEIGHT / CANVAS_WIDTH);
        pixmap.fill(QColor::fromRgb(BLANK_THUMBNAIL));
    } else {
        pixmap = QPixmap::fromImage(image);
    }
    // At a ratio of 2, a pixmap 400 pixels wide is laid out 200 wide, so blank and finished
    // thumbnails fill the same cell.
    pixmap.setDevicePixelRatio(pixel_ratio_);
    return pixmap;
}

QString GalleryModel::label(const Entry& entry) const
{
    // A file not loaded yet has no recipe; its name loses only the last ending, so "a.b.png" reads
    // "a.b".
    if (!entry.recipe) return QFileInfo(entry.path).completeBaseName();
    return to_qstring(entry.recipe->style) + QStringLiteral(" · ") +
           to_qstring(entry.recipe->parameter);
}

QString GalleryModel::description(const Entry& entry, const QString& separator) const
{
    QStringList lines;
    if (entry.recipe) {
        lines << QStringLiteral("Tyyli: ") + to_qstring(entry.recipe->style)
              << QStringLiteral("Asetus: ") + to_qstring(entry.recipe->parameter)
              << QStringLiteral("Siemen: ") + hex_seed(entry.recipe->seed);
    }
    // The time a session picture was added, or the time a file was saved.
    lines << QStringLiteral("Aika: ") + QLocale().toString(entry.time, QLocale::ShortFormat);
    if (!entry.path.isEmpty()) {
        lines << QStringLiteral("Tiedosto: ") + QFileInfo(entry.path).fileName();
    }
    return lines.join(separator);
}

}  // namespace quillory
