#pragma once

#include <QObject>

#include <memory>

#include "studio_state.h"
#include "user_dialogs.h"

namespace quillory {

class PaletteSource;
class SettingsPanel;
class StudioWindow;

// The studio application: owns the window, the settings and the state for
// the whole run, and carries out the actions of its buttons.
class Studio : public QObject {
    Q_OBJECT
public:
    // Builds the window with an empty drawing surface. Without `dialogs`, the
    // real Qt dialogs are used.
    explicit Studio(std::unique_ptr<UserDialogs> dialogs = nullptr);
    ~Studio() override;

    void show();

    // Replaces the drawing surface with a fresh, empty one.
    void create_turtle_surface();
    // "Luo Art": draws a new picture in the selected style from the palette.
    void create_art();
    // "Sulje": closes the window, which ends the program.
    void quit_app();

    [[nodiscard]] StudioWindow& window() { return *window_; }
    [[nodiscard]] StudioSettings& settings() { return settings_; }
    [[nodiscard]] StudioState& state() { return state_; }
    [[nodiscard]] PaletteSource& palette_source() { return *palette_source_; }
    [[nodiscard]] TurtleScreen& turtle_screen() { return state_.turtle_canvas->screen(); }

private:
    void connect_actions();
    void draw_selected_style();

    StudioSettings settings_;
    StudioState state_;
    std::unique_ptr<StudioWindow> window_;
    std::unique_ptr<UserDialogs> dialogs_;
    std::unique_ptr<PaletteSource> palette_source_;
    std::unique_ptr<SettingsPanel> settings_panel_;
};

}  // namespace quillory
