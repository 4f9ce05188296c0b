#include "gallery_window.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

#include "base/app_constants.h"
#include "files/picture_thumbnail.h"
#include "gallery_model.h"

namespace quillory {
namespace {

constexpr int THUMBNAIL_HEIGHT = THUMBNAIL_WIDTH * CANVAS_HEIGHT / CANVAS_WIDTH;
constexpr int CELL_MARGIN = 12;
// Room for four thumbnails across and three rows of each part: a batch of
// variations and the picture before it fill the session's.
constexpr int COLUMNS = 4;
constexpr int SESSION_ROWS = 3;
constexpr int EXPORT_ROWS = 3;

QLabel* heading(const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

GalleryWindow::GalleryWindow(GalleryModel& session, GalleryModel& exports, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Galleria"));
    setAccessibleName(QStringLiteral("Galleria"));
    session_view_ = build_view(session, QStringLiteral("Tämän istunnon kuvat"));
    exports_view_ = build_view(exports, QStringLiteral("Vientikansion kuvat"));
    progress_ = new QProgressBar;
    progress_->setAccessibleName(QStringLiteral("Muunnelmien eteneminen"));
    progress_->setFormat(QStringLiteral("Muunnelmia valmiina %v/%m"));
    progress_->hide();

    auto* column = new QVBoxLayout(this);
    column->addWidget(heading(QStringLiteral("Tämän istunnon kuvat"), session_view_));
    column->addWidget(progress_);
    column->addWidget(session_view_, SESSION_ROWS);
    column->addWidget(heading(QStringLiteral("Vientikansion kuvat"), exports_view_));
    column->addWidget(exports_view_, EXPORT_ROWS);

    const QSize cell = session_view_->gridSize();
    const QSize wanted(cell.width() * COLUMNS + 4 * CELL_MARGIN,
                       cell.height() * (SESSION_ROWS + EXPORT_ROWS) + 8 * CELL_MARGIN);
    // On a laptop's screen the gallery keeps within it, its parts scrolling.
    const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    resize(screen != nullptr ? wanted.boundedTo(screen->availableGeometry().size() * 9 / 10)
                             : wanted);

    connect(session_view_, &QListView::activated, this,
            [this](const QModelIndex& index) { Q_EMIT session_picture_chosen(index.row()); });
    connect(exports_view_, &QListView::activated, this,
            [this](const QModelIndex& index) { Q_EMIT exported_picture_chosen(index.row()); });
}

QListView* GalleryWindow::build_view(GalleryModel& model, const QString& name)
{
    auto* view = new QListView;
    view->setAccessibleName(name);
    view->setViewMode(QListView::IconMode);
    view->setMovement(QListView::Static);
    view->setResizeMode(QListView::Adjust);
    view->setWrapping(true);
    view->setWordWrap(true);
    // One size for every cell: a thousand rows are laid out without asking
    // each for its size, and so without making its thumbnail.
    view->setUniformItemSizes(true);
    view->setIconSize({THUMBNAIL_WIDTH, THUMBNAIL_HEIGHT});
    const int text_height = view->fontMetrics().lineSpacing();
    view->setGridSize(
        {THUMBNAIL_WIDTH + CELL_MARGIN, THUMBNAIL_HEIGHT + text_height + CELL_MARGIN});
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setModel(&model);
    // Arrows move from the first picture on, without a click first; on the
    // newest picture the focus follows newer ones as they come (a batch of
    // variations), elsewhere it stays where the person put it.
    connect(&model, &QAbstractItemModel::rowsInserted, view,
            [view](const QModelIndex&, int first, int last) {
                const QModelIndex current = view->currentIndex();
                if (!current.isValid() || (first == 0 && current.row() == last + 1)) {
                    view->setCurrentIndex(view->model()->index(0, 0));
                }
            });
    connect(&model, &QAbstractItemModel::modelReset, view, [view] {
        if (view->model()->rowCount() > 0) view->setCurrentIndex(view->model()->index(0, 0));
    });
    if (model.rowCount() > 0) view->setCurrentIndex(model.index(0, 0));
    return view;
}

void GalleryWindow::show_progress(int done, int total)
{
    progress_->setRange(0, total);
    progress_->setValue(done);
    progress_->show();
}

void GalleryWindow::hide_progress()
{
    progress_->hide();
}

bool GalleryWindow::shows_progress() const
{
    return !progress_->isHidden();
}

void GalleryWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier &&
        shows_progress()) {
        Q_EMIT cancel_requested();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace quillory
