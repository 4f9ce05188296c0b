#pragma once

#include <QObject>

#include <memory>

#include "atomic_file_writer.h"
#include "busy_state.h"
#include "studio_document.h"
#include "studio_settings.h"
#include "user_dialogs.h"

namespace quillory {

class CanvasExport;
class PaletteSource;
class SettingsPanel;
class StudioWindow;

// The studio application: owns the window, the settings and the document
// for the whole run, and carries out the actions of its buttons.
class Studio : public QObject {
    Q_OBJECT
public:
    // Builds the window with an empty drawing surface. Without `dialogs`, the
    // real Qt dialogs are used; `writer` writes the exported files.
    explicit Studio(std::unique_ptr<UserDialogs> dialogs = nullptr,
                    AtomicFileWriter writer = AtomicFileWriter());
    ~Studio() override;

    // Shows the window, sized to fit its screen.
    void show();

    // Replaces the drawing surface with a fresh, empty one.
    void create_turtle_surface();
    // "Luo Art": draws a new picture in the selected style from the palette.
    // Does nothing while the studio is busy.
    void create_art();
    // "Sulje": closes the window, which ends the program; a picture never
    // saved is first offered for saving (see may_close).
    void quit_app();

    [[nodiscard]] StudioWindow& window() { return *window_; }
    [[nodiscard]] StudioSettings& settings() { return settings_; }
    [[nodiscard]] StudioDocument& document() { return document_; }
    [[nodiscard]] const BusyState& busy() const { return busy_; }
    [[nodiscard]] PaletteSource& palette_source() { return *palette_source_; }
    [[nodiscard]] CanvasExport& canvas_export() { return *canvas_export_; }
    [[nodiscard]] TurtleScreen& turtle_screen() { return document_.turtle_canvas()->screen(); }

protected:
    // Every way of closing the window ("Sulje", Ctrl+Q, the title bar's
    // button) passes here.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connect_actions();
    // Rebuilds the parameter control for the selected style.
    void update_parameter_controls();
    // Puts the status and the fresh, empty surface on screen.
    void show_before_drawing();
    // Draws the selected style, auto-saves when asked, and reports it.
    void draw_and_report();
    // Whether the window may close now: never while busy; after asking, when
    // the picture was never saved; at once otherwise.
    bool may_close();

    StudioSettings settings_;
    StudioDocument document_;
    BusyState busy_;
    std::unique_ptr<StudioWindow> window_;
    std::unique_ptr<UserDialogs> dialogs_;
    std::unique_ptr<PaletteSource> palette_source_;
    std::unique_ptr<CanvasExport> canvas_export_;
    std::unique_ptr<SettingsPanel> settings_panel_;
};

}  // namespace quillory
