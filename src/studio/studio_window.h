#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace quillory {

struct StudioSettings;

// The main window: a sidebar of controls on the left and the canvas card on
// the right. It only builds and shows widgets bound to the settings; the
// studio connects the buttons to its actions.
class StudioWindow : public QWidget {
    Q_OBJECT
public:
    explicit StudioWindow(StudioSettings& settings);

    QPushButton* choose_button = nullptr;
    QLabel* image_label = nullptr;
    QLabel* preview_label = nullptr;
    QComboBox* style_choice = nullptr;
    QWidget* parameter_row = nullptr;
    QCheckBox* autosave_check = nullptr;
    QPushButton* create_button = nullptr;
    QPushButton* save_button = nullptr;
    QPushButton* close_button = nullptr;
    QLabel* status_label = nullptr;
    QWidget* canvas_host = nullptr;

private:
    QWidget* build_sidebar(StudioSettings& settings);
    QWidget* build_preview_shell();
    QWidget* build_button_row();
    QWidget* build_status_card(StudioSettings& settings);
    QWidget* build_canvas_card();
};

}  // namespace quillory
