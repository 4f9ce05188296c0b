#include "studio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLayout>
#include <QPushButton>

#include <optional>

#include "app_constants.h"
#include "art_styles.h"
#include "canvas_export.h"
#include "palette_source.h"
#include "settings_panel.h"
#include "studio_window.h"
#include "user_dialogs.h"

namespace quillory {

Studio::Studio(std::unique_ptr<UserDialogs> dialogs, AtomicFileWriter writer)
    : window_(std::make_unique<StudioWindow>(settings_)),
      dialogs_(dialogs ? std::move(dialogs) : std::make_unique<QtUserDialogs>(window_.get())),
      palette_source_(std::make_unique<PaletteSource>(state_, settings_, busy_, *dialogs_,
                                                      window_->preview_label())),
      canvas_export_(
          std::make_unique<CanvasExport>(state_, settings_, busy_, *dialogs_, std::move(writer))),
      settings_panel_(std::make_unique<SettingsPanel>(window_->parameter_row(), settings_))
{
    settings_panel_->update_parameter_controls();
    connect(&settings_.art_var, &ObservableText::written, this,
            [this] { settings_panel_->update_parameter_controls(); });
    create_turtle_surface();
    busy_.guard({window_->choose_button(), window_->style_choice(), window_->parameter_row(),
                 window_->autosave_check(), window_->create_button(), window_->save_button()});
    connect_actions();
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
}

void Studio::show()
{
    window_->show();
}

void Studio::create_turtle_surface()
{
    delete state_.turtle_canvas;
    auto* canvas = new TurtleCanvas(CANVAS_WIDTH, CANVAS_HEIGHT, CANVAS_BG, window_->canvas_host());
    window_->canvas_host()->layout()->addWidget(canvas);
    canvas->show();
    state_.turtle_canvas = canvas;
    TurtleScreen& screen = canvas->screen();
    screen.set_background(CANVAS_BG);
    screen.set_auto_refresh(false);
}

void Studio::create_art()
{
    if (busy_.active()) return;
    if (!state_.has_image()) {
        dialogs_->show_error(QStringLiteral("Valitse ensin kuva, jotta värit saadaan poimittua."));
        return;
    }
    const std::optional<QString> failure = busy_.run_catching([&] {
        create_turtle_surface();
        settings_.status_var.set(QStringLiteral("Piirretään uutta versiota..."));
        // Show the status and the empty surface before drawing. Being busy,
        // nothing that runs here can start another drawing or a save.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        draw_and_report();
    });
    if (failure) {
        settings_.status_var.set(QStringLiteral("Piirtäminen epäonnistui."));
        dialogs_->show_error(QStringLiteral("Piirtäminen epäonnistui:\n") + *failure);
    }
}

void Studio::draw_and_report()
{
    const QString style_name = settings_.art_var.get();
    const ArtStyle& style = art_style_for(style_name.toStdString());
    style.draw(turtle_screen(), state_.rgb_colors,
               settings_.parameter_var(style).get().toStdString());
    QString note;
    if (settings_.autosave_var.get()) {
        const ExportedFiles files = canvas_export_->export_art();
        note = QStringLiteral(" Tallennettu automaattisesti: ") + QFileInfo(files.jpg).fileName();
    }
    settings_.status_var.set(style_name + QStringLiteral(" valmis.") + note);
}

void Studio::quit_app()
{
    window_->close();
}

}  // namespace quillory
