#pragma once

class QWidget;

namespace quillory {

struct StudioSettings;

// The one parameter of the selected style, shown in `parameter_row` as a
// read-only choice bound to that style's own setting. Holds no state itself.
class SettingsPanel {
public:
    SettingsPanel(QWidget* parameter_row, StudioSettings& settings);

    // Replaces the panel's contents with those of the style in art_var.
    void update_parameter_controls();

private:
    QWidget* parameter_row_;
    StudioSettings& settings_;
};

}  // namespace quillory
