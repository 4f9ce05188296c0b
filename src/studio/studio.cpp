#include "studio.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QTranslator>

#include <optional>

#include "base/app_constants.h"
#include "canvas_export.h"
#include "drawing/art_styles.h"
#include "drawing/display_list.h"
#include "files/recipe_embedding.h"
#include "first_paint.h"
#include "imaging.h"
#include "palette/palette.h"
#include "palette_choices.h"
#include "palette_source.h"
#include "photo/photo_file.h"
#include "picture_caption.h"
#include "picture_printing.h"
#include "qt_text.h"
#include "recipe/recipe.h"
#include "recipe_clipboard.h"
#include "run_while_repainting.h"
#include "settings_panel.h"
#include "studio_gallery.h"
#include "studio_window.h"
#include "user_dialogs.h"

namespace quillory {
namespace {

constexpr int WARM_UP_DELAY_MS = 200;

// Where "Avaa kuva tiedostosta…" looks first: the export folder, where the
// pictures are, else the home folder.
QString folder_of_pictures()
{
    try {
        const QString exports = CanvasExport::get_output_dir();
        if (QFileInfo(exports).isDir()) return exports;
    } catch (const std::exception&) {
    }
    return QDir::homePath();
}

// The toolkit speaks the program's language: its own texts (the file
// dialog's buttons, "OK") and the names of file types in Finnish; they stay
// English where the translations are not installed. Its settings file, where
// the file dialog would keep a history, goes nowhere: the program writes no
// file but its exports. Once per process.
void set_up_toolkit()
{
    static bool done = false;
    if (done) return;
    done = true;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
    const QLocale finnish(QLocale::Finnish, QLocale::Finland);
    QLocale::setDefault(finnish);
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(finnish, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    }
}

// The shapes of `recipe`'s picture, drawn on a surface of their own that no
// window shows and no raster keeps.
DisplayList replayed_shapes(const Recipe& recipe)
{
    TurtleScreen screen(recipe.width, recipe.height, CANVAS_BG, TurtleScreen::DisplayListOnly{});
    screen.set_auto_refresh(false);
    draw_recipe(screen, recipe);
    return screen.display_list();
}

}  // namespace

Studio::Studio(std::unique_ptr<UserDialogs> dialogs, AtomicFileWriter writer)
    : window_(std::make_unique<StudioWindow>(settings_)),
      dialogs_(dialogs ? std::move(dialogs) : std::make_unique<QtUserDialogs>(window_.get())),
      palette_source_(std::make_unique<PaletteSource>(document_, settings_, busy_, *dialogs_,
                                                      window_->preview_label(), writer)),
      palette_choices_(
          std::make_unique<PaletteChoices>(*window_, document_, *palette_source_, settings_)),
      canvas_export_(
          std::make_unique<CanvasExport>(document_, settings_, busy_, *dialogs_, writer)),
      settings_panel_(std::make_unique<SettingsPanel>(window_->parameter_row(), settings_)),
      recipe_clipboard_(
          std::make_unique<RecipeClipboard>(document_, settings_, busy_, *dialogs_,
                                            [this](const Recipe& recipe) { add_picture(recipe); })),
      picture_printing_(std::make_unique<PicturePrinting>(document_, settings_, busy_, *dialogs_,
                                                          std::move(writer)))
{
    set_up_toolkit();
    update_parameter_controls();
    connect(&settings_.art_var, &ObservableText::written, this, &Studio::update_parameter_controls);
    connect(&document_, &StudioDocument::surface_changed, window_.get(),
            &StudioWindow::show_surface);
    connect(&document_, &StudioDocument::palette_changed, this,
            [this] { window_->show_image_name(document_.image_name()); });
    connect(&document_, &StudioDocument::history_changed, this, &Studio::update_history_actions);
    connect(&document_, &StudioDocument::history_changed, this, &Studio::show_picture_recipe);
    create_turtle_surface();
    busy_.guard({window_->choose_button(), window_->style_choice(), window_->parameter_row(),
                 window_->autosave_check(), window_->create_button(), window_->save_button()});
    gallery_ = std::make_unique<StudioGallery>(*this, *dialogs_);
    connect_actions();
    window_->installEventFilter(this);
}

Studio::~Studio() = default;

void Studio::connect_actions()
{
    connect(window_->choose_button(), &QPushButton::clicked, this,
            [this] { palette_source_->choose_image(); });
    connect(window_->create_button(), &QPushButton::clicked, this, &Studio::create_art);
    connect(window_->save_button(), &QPushButton::clicked, this,
            [this] { canvas_export_->save_current_art(); });
    connect(window_->close_button(), &QPushButton::clicked, this, &Studio::quit_app);
    // Queued: the drag's source hears that the drop was taken before the
    // analysis starts and before any error box about it opens.
    connect(
        window_.get(), &StudioWindow::image_dropped, this,
        [this](const QByteArray& path) { palette_source_->open_image(path); },
        Qt::QueuedConnection);
    connect(window_->copy_palette_action(), &QAction::triggered, this,
            [this] { palette_source_->copy_palette(); });
    connect(window_->save_palette_action(), &QAction::triggered, this,
            [this] { palette_source_->save_palette_file(); });
    connect(window_->open_picture_action(), &QAction::triggered, this,
            &Studio::open_picture_from_file);
    connect(window_->copy_picture_action(), &QAction::triggered, this,
            [this] { canvas_export_->copy_picture(); });
    connect(window_->save_vectors_action(), &QAction::triggered, this,
            [this] { canvas_export_->save_vector_art(); });
    connect(window_->open_exports_action(), &QAction::triggered, this,
            [this] { canvas_export_->open_export_folder(); });
    connect(window_->previous_picture_action(), &QAction::triggered, this,
            &Studio::show_previous_picture);
    connect(window_->next_picture_action(), &QAction::triggered, this, &Studio::show_next_picture);
    connect(window_->gallery_action(), &QAction::triggered, gallery_.get(), &StudioGallery::open);
    connect(window_->variations_action(), &QAction::triggered, gallery_.get(),
            &StudioGallery::create_variations);
    connect_picture_output_actions();
}

void Studio::connect_picture_output_actions()
{
    connect(window_->copy_recipe_action(), &QAction::triggered, this,
            [this] { recipe_clipboard_->copy_recipe(); });
    connect(window_->paste_recipe_action(), &QAction::triggered, this,
            [this] { recipe_clipboard_->paste_recipe(); });
    connect(window_->print_action(), &QAction::triggered, this,
            [this] { picture_printing_->print(); });
    for (QAction* action : window_->print_size_actions()) {
        connect(action, &QAction::triggered, this,
                [this, action] { picture_printing_->save_print_size(action->data().toInt()); });
    }
}

void Studio::update_parameter_controls()
{
    settings_panel_->update_parameter_controls();
    window_->order_tabs();
}

void Studio::show()
{
    if (const QScreen* screen = window_->screen()) window_->fit_to(screen->availableGeometry());
    window_->show();
    run_after_first_paint(*window_, [this] { window_->show_icon(); });
    // Once the window has appeared, load and ready the photo analysis (some
    // 80 ms, libvips included), so that the first photo costs what any later
    // one does; nobody reaches "Valitse kuva" sooner than that. Then tidy
    // what an earlier run ended by force left in the export folder.
    QTimer::singleShot(WARM_UP_DELAY_MS, this, [] {
        warm_up_imaging();
        CanvasExport::remove_stale_temporaries();
    });
}

void Studio::create_turtle_surface()
{
    // Rasterised at the pixel ratio of the screen the window is on.
    auto screen = std::make_unique<TurtleScreen>(CANVAS_WIDTH, CANVAS_HEIGHT, CANVAS_BG,
                                                 window_->canvas_host()->devicePixelRatioF());
    screen->set_background(CANVAS_BG);
    screen->set_auto_refresh(false);
    document_.replace_surface(std::move(screen));
}

void Studio::create_art()
{
    if (busy_.active()) return;
    if (!document_.has_image()) {
        dialogs_->show_error(QStringLiteral("Valitse ensin kuva, jotta värit saadaan poimittua."));
        return;
    }
    const std::optional<QString> failure = busy_.run_catching([&] {
        create_turtle_surface();
        settings_.status_var.set(QStringLiteral("Piirretään uutta versiota..."));
        paint_now();
        draw_and_report();
    });
    if (failure) {
        settings_.status_var.set(QStringLiteral("Piirtäminen epäonnistui."));
        dialogs_->show_error(QStringLiteral("Piirtäminen epäonnistui:\n") + *failure);
    }
}

void Studio::paint_now()
{
    // The new surface takes its place and the window paints the status and
    // the surface now, without running the event loop: nothing else that
    // waits there runs in the middle of the work.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    window_->repaint();
}

void Studio::draw_and_report()
{
    const QString style_name = settings_.art_var.get();
    const ArtStyle& style = settings_.selected_style();
    const std::string parameter = settings_.parameter_var(style).get().toStdString();
    // Taken before drawing (where the generator stands now), kept once the
    // drawing has succeeded: a picture cut short has no recipe that draws it.
    Recipe recipe =
        recipe_for_next_drawing(std::string(style.name), parameter, document_.rgb_colors());
    style.draw(turtle_screen(), document_.rgb_colors(), parameter);
    document_.finish_drawing(std::move(recipe));
    const QString note = settings_.autosave_var.get() ? save_automatically() : QString();
    settings_.status_var.set(style_name + QStringLiteral(" valmis.") + note);
}

QString Studio::save_automatically()
{
    const ExportedFiles files = canvas_export_->export_art();
    return QStringLiteral(" Tallennettu automaattisesti: ") + QFileInfo(files.jpg).fileName();
}

void Studio::show_previous_picture()
{
    show_history_picture(document_.history().previous());
}

void Studio::show_next_picture()
{
    show_history_picture(document_.history().next());
}

bool Studio::show_history_picture(std::optional<std::size_t> index)
{
    if (busy_.active() || !index) return false;
    const Recipe recipe = document_.history().recipe(*index);
    const std::optional<QString> failure = busy_.run_catching([&] {
        put_replay_on_surface(recipe);
        document_.show_history_picture(*index);
        show_settings_of(recipe);
    });
    if (failure) {
        dialogs_->show_error(QStringLiteral("Kuvan piirtäminen uudelleen epäonnistui:\n") +
                             *failure);
        return false;
    }
    settings_.status_var.set(QStringLiteral("Historian kuva %1/%2: %3.")
                                 .arg(*index + 1)
                                 .arg(document_.history().size())
                                 .arg(to_qstring(recipe.style)));
    return true;
}

void Studio::choose_history_picture(std::size_t index)
{
    if (!show_history_picture(index)) return;
    if (!settings_.autosave_var.get() || !document_.picture_unsaved()) return;
    const QString shown = settings_.status_var.get();
    const std::optional<QString> failure =
        busy_.run_catching([&] { settings_.status_var.set(shown + save_automatically()); });
    if (failure) dialogs_->show_error(QStringLiteral("Tallennus epäonnistui:\n") + *failure);
}

void Studio::add_picture(const Recipe& recipe)
{
    put_replay_on_surface(recipe);
    document_.finish_drawing(recipe);
    show_settings_of(recipe);
}

void Studio::open_picture_from_file()
{
    if (busy_.active()) return;
    const QString path = dialogs_->choose_picture_path(folder_of_pictures());
    if (!path.isEmpty()) open_picture_file(path);
}

void Studio::open_picture_file(const QString& path)
{
    if (busy_.active()) return;
    const std::optional<QString> failure = busy_.run_catching([&] {
        // A file of hundreds of megabytes takes a moment to read: the window
        // repaints meanwhile.
        const std::string native_path = QFile::encodeName(path).toStdString();
        add_picture(run_while_repainting(
            [&] { return parse_recipe(recipe_text_in(read_photo_file(native_path))); }));
        document_.mark_saved();
    });
    if (failure) {
        dialogs_->show_error(QStringLiteral("Kuvaa ei voitu avata:\n") + *failure);
        return;
    }
    settings_.status_var.set(QStringLiteral("Avattu %1: historian kuva %2/%3.")
                                 .arg(QFileInfo(path).fileName())
                                 .arg(document_.history().size())
                                 .arg(document_.history().size()));
}

void Studio::put_replay_on_surface(const Recipe& recipe)
{
    // Drawn away from the window and put on the surface in one piece, the
    // picture appears at once, without a live drawing's growth.
    const DisplayList shapes = replayed_shapes(recipe);
    create_turtle_surface();
    TurtleScreen& screen = turtle_screen();
    for (const Shape& shape : shapes) screen.add(shape);
    screen.update();
    paint_now();
}

void Studio::show_settings_of(const Recipe& recipe)
{
    if (const ArtStyle* style = find_style(recipe.style)) {
        settings_.parameter_var(*style).set(to_qstring(recipe.parameter));
    }
    settings_.art_var.set(to_qstring(recipe.style));
}

void Studio::update_history_actions()
{
    const PictureHistory& history = document_.history();
    window_->previous_picture_action()->setEnabled(history.previous().has_value());
    window_->next_picture_action()->setEnabled(history.next().has_value());
}

void Studio::show_picture_recipe()
{
    const std::optional<Recipe> recipe = document_.recipe();
    window_->canvas_host()->setToolTip(recipe ? picture_caption(*recipe) : QString());
    window_->copy_recipe_action()->setEnabled(recipe.has_value());
    window_->save_print_size_action()->setEnabled(recipe.has_value());
}

void Studio::quit_app()
{
    window_->close();
}

bool Studio::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != window_.get()) return QObject::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    const bool refused_close = type == QEvent::Close && !may_close();
    // While busy, a drag's source hears that a drop would be refused.
    const bool refused_drop = busy_.active() && (type == QEvent::DragEnter ||
                                                 type == QEvent::DragMove || type == QEvent::Drop);
    if (refused_close || refused_drop) {
        event->ignore();
        return true;
    }
    return false;
}

bool Studio::may_close()
{
    // A close asked for while busy (a click queued during a drawing) would
    // end the program under the work; it is dropped as other presses are.
    if (busy_.active()) return false;
    if (!document_.picture_unsaved()) return true;
    switch (dialogs_->ask_about_unsaved_picture()) {
        case UnsavedPictureChoice::SAVE_AND_CLOSE:
            return canvas_export_->save_current_art();
        case UnsavedPictureChoice::CLOSE_WITHOUT_SAVING:
            return true;
        case UnsavedPictureChoice::CANCEL:
            break;
    }
    return false;
}

}  // namespace quillory
