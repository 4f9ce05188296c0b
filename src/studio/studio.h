#pragma once

#include <QObject>

#include <cstddef>
#include <memory>
#include <optional>

#include "busy_state.h"
#include "files/atomic_file_writer.h"
#include "studio_document.h"
#include "studio_settings.h"
#include "user_dialogs.h"

namespace quillory {

class CanvasExport;
class PaletteChoices;
class PaletteSource;
class PicturePrinting;
class RecipeClipboard;
class SettingsPanel;
class StudioGallery;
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
    // Ctrl+Z, "Edellinen kuva": shows the history's previous picture, drawn
    // again at once as it was drawn, with its style, parameter and palette.
    // Does nothing at the history's start or while the studio is busy.
    void show_previous_picture();
    // Ctrl+Shift+Z, Ctrl+Y, "Seuraava kuva": the next picture, likewise.
    void show_next_picture();
    // Draws `recipe`'s picture on a fresh surface at once and adds it to the
    // end of the history, its style, parameter and palette then in use: how a
    // picture from elsewhere (a file, the clipboard) joins the history. Run it
    // with the studio busy. Throws RecipeError, before anything changes, when the
    // recipe cannot be drawn.
    void add_picture(const Recipe& recipe);
    // "Avaa kuva tiedostosta…": asks for a picture the program exported (PNG,
    // JPEG, PostScript, SVG or PDF), reads its recipe and adds its picture as
    // add_picture does; it counts as saved, being in a file. A file without a
    // recipe, or with a spoiled one, is reported in an error box and changes
    // nothing. Does nothing while the studio is busy.
    void open_picture_from_file();
    // The picture in the file at `path`, opened as open_picture_from_file
    // opens the one chosen: how the gallery opens an exported picture.
    void open_picture_file(const QString& path);
    // The gallery's choice of history picture `index` (below the history's
    // size): shown as a step through the history shows it; with auto-save on,
    // a picture never saved (a variation) is saved then. Does nothing while
    // the studio is busy.
    void choose_history_picture(std::size_t index);
    // "Sulje": closes the window, which ends the program; a picture never
    // saved is first offered for saving (see may_close).
    void quit_app();

    [[nodiscard]] StudioWindow& window() { return *window_; }
    [[nodiscard]] StudioSettings& settings() { return settings_; }
    [[nodiscard]] StudioDocument& document() { return document_; }
    [[nodiscard]] const BusyState& busy() const { return busy_; }
    [[nodiscard]] PaletteSource& palette_source() { return *palette_source_; }
    [[nodiscard]] CanvasExport& canvas_export() { return *canvas_export_; }
    [[nodiscard]] TurtleScreen& turtle_screen() { return *document_.turtle_screen(); }
    [[nodiscard]] StudioGallery& gallery() { return *gallery_; }

protected:
    // Every way of closing the window ("Sulje", Ctrl+Q, the title bar's
    // button) passes here.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connect_actions();
    // Rebuilds the parameter control for the selected style.
    void update_parameter_controls();
    // Puts the status and a fresh surface on screen now.
    void paint_now();
    // Draws the selected style, auto-saves when asked, and reports it.
    void draw_and_report();
    // Saves the picture shown as an auto-save does; the status's note of it.
    QString save_automatically();
    // Shows history picture `index`, and which of how many it is; nothing
    // without an index or while busy.
    // Returns whether it did.
    bool show_history_picture(std::optional<std::size_t> index);
    // A fresh surface with `recipe`'s picture, drawn away from the window
    // and shown whole; throws before anything changes when it cannot be drawn.
    void put_replay_on_surface(const Recipe& recipe);
    // The style choice and its parameter show those of `recipe`.
    void show_settings_of(const Recipe& recipe);
    // "Edellinen kuva" and "Seuraava kuva" are offered where there is a step.
    void update_history_actions();
    // The canvas's tooltip names the shown picture's style, parameter and
    // seed, and what needs a recipe is offered, while a picture is shown.
    void show_picture_recipe();
    // The recipe's copy and paste, printing and the print-size PNG.
    void connect_picture_output_actions();
    // Whether the window may close now: never while busy; after asking, when
    // the picture was never saved; at once otherwise.
    bool may_close();

    StudioSettings settings_;
    StudioDocument document_;
    BusyState busy_;
    std::unique_ptr<StudioWindow> window_;
    std::unique_ptr<UserDialogs> dialogs_;
    std::unique_ptr<PaletteSource> palette_source_;
    std::unique_ptr<PaletteChoices> palette_choices_;
    std::unique_ptr<CanvasExport> canvas_export_;
    std::unique_ptr<SettingsPanel> settings_panel_;
    std::unique_ptr<RecipeClipboard> recipe_clipboard_;
    std::unique_ptr<PicturePrinting> picture_printing_;
    // Last: its threads end before the rest goes.
    std::unique_ptr<StudioGallery> gallery_;
};

}  // namespace quillory
