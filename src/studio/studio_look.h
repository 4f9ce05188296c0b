#pragma once

#include <QString>

class QWidget;

namespace quillory {

// The studio's named colours.
inline constexpr const char* APP_BG = "#0f172a";      // window and outer frame
inline constexpr const char* PANEL_BG = "#111827";    // sidebar
inline constexpr const char* CARD_BG = "#f8fafc";     // canvas card and its header
inline constexpr const char* ACCENT = "#f97316";      // primary buttons
inline constexpr const char* TEXT_DARK = "#0f172a";   // canvas title, secondary buttons
inline constexpr const char* TEXT_LIGHT = "#e5eefc";  // light text in the sidebar

// The width of the ring that shows the focus on the preview and the canvas
// host; it lies inside their specified padding, which shrinks by as much.
inline constexpr int FOCUS_RING_WIDTH = 2;

// The font family of every text: "Avenir Next" where installed, otherwise
// Lato, a free sans of similar proportions and as compact in its line height
// (the setup installs it), then URW Gothic, a geometric sans that comes with
// Ghostscript but spends much more height on every line.
[[nodiscard]] QString studio_font_family();

// Gives a widget one of the studio's styles by name ("Art.TButton",
// "Sidebar.TFrame", …); the style sheet holds what each name means.
void set_studio_style(QWidget* widget, const char* style_name);

// Selects the Fusion widget style and gives `window` the studio's style
// sheet, which styles it and every widget in it by style name or object name.
void apply_studio_theme(QWidget* window);

}  // namespace quillory
