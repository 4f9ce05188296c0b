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

    // The controls, for the studio to connect and the tests to look at; the
    // window alone creates and places them.
    [[nodiscard]] QPushButton* choose_button() const { return choose_button_; }
    [[nodiscard]] QLabel* image_label() const { return image_label_; }
    [[nodiscard]] QLabel* preview_label() const { return preview_label_; }
    [[nodiscard]] QComboBox* style_choice() const { return style_choice_; }
    [[nodiscard]] QWidget* parameter_row() const { return parameter_row_; }
    [[nodiscard]] QCheckBox* autosave_check() const { return autosave_check_; }
    [[nodiscard]] QPushButton* create_button() const { return create_button_; }
    [[nodiscard]] QPushButton* save_button() const { return save_button_; }
    [[nodiscard]] QPushButton* close_button() const { return close_button_; }
    [[nodiscard]] QLabel* status_label() const { return status_label_; }
    [[nodiscard]] QWidget* canvas_host() const { return canvas_host_; }

private:
    QWidget* build_sidebar(StudioSettings& settings);
    QWidget* build_preview_shell();
    QWidget* build_button_row();
    QWidget* build_status_card(StudioSettings& settings);
    QWidget* build_canvas_card();

    QPushButton* choose_button_ = nullptr;
    QLabel* image_label_ = nullptr;
    QLabel* preview_label_ = nullptr;
    QComboBox* style_choice_ = nullptr;
    QWidget* parameter_row_ = nullptr;
    QCheckBox* autosave_check_ = nullptr;
    QPushButton* create_button_ = nullptr;
    QPushButton* save_button_ = nullptr;
    QPushButton* close_button_ = nullptr;
    QLabel* status_label_ = nullptr;
    QWidget* canvas_host_ = nullptr;
};

}  // namespace quillory
