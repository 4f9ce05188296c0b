#pragma once

#include <QList>
#include <QWidget>

#include "sidebar_gaps.h"

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QRect;
class QVBoxLayout;

namespace quillory {

class PaletteStrip;
struct StudioSettings;
class TurtleCanvas;
class TurtleScreen;

// The main window: a sidebar of controls on the left and the canvas card on
// the right. It only builds and shows widgets bound to the settings; the
// studio connects the buttons, menu actions and drops to its actions.
// Keyboard shortcuts press the buttons, so they do what a click does, and
// nothing while a button is disabled.
class StudioWindow : public QWidget {
    Q_OBJECT
public:
    explicit StudioWindow(StudioSettings& settings);

    // Sizes the window for a screen whose free area is `available`: the usual
    // size and minimum where they fit, else the whole area (less a title bar).
    // A window shorter than the usual minimum tightens its sidebar (no
    // description, half gaps, the last two buttons side by side) so that a
    // laptop's screen shows every control; only a smaller one scrolls it.
    void fit_to(const QRect& available);

    // Gives the window its icon. Reading the icon's SVG costs start-up time
    // that the first frame does not need; the studio calls this after it.
    void show_icon();

    // Puts the style's parameter control, rebuilt with each style, in its
    // place in the Tab order: after the style, before the auto-save box.
    void order_tabs();

    // Shows `screen` in a new view in the canvas host, in place of the
    // previous view, which lets go of its screen and leaves the window at
    // once (see retire_widget).
    void show_surface(TurtleScreen& screen);

    // Names the chosen image under "Valitse kuva"; before the first choice
    // (an empty name) the label asks for one.
    void show_image_name(const QString& name);

    // The controls, for the studio to connect and the tests to look at; the
    // window alone creates and places them.
    [[nodiscard]] QPushButton* choose_button() const { return choose_button_; }
    [[nodiscard]] QLabel* image_label() const { return image_label_; }
    [[nodiscard]] QLabel* preview_label() const { return preview_label_; }
    [[nodiscard]] PaletteStrip* palette_strip() const { return palette_strip_; }
    [[nodiscard]] QComboBox* style_choice() const { return style_choice_; }
    [[nodiscard]] QWidget* parameter_row() const { return parameter_row_; }
    [[nodiscard]] QCheckBox* autosave_check() const { return autosave_check_; }
    [[nodiscard]] QPushButton* create_button() const { return create_button_; }
    [[nodiscard]] QPushButton* save_button() const { return save_button_; }
    [[nodiscard]] QPushButton* close_button() const { return close_button_; }
    [[nodiscard]] QLabel* status_label() const { return status_label_; }
    [[nodiscard]] QWidget* canvas_host() const { return canvas_host_; }
    // The view of the current drawing surface, or nullptr before the first.
    [[nodiscard]] TurtleCanvas* turtle_canvas() const { return turtle_canvas_; }

    // The context menus' actions: the preview's, the palette strip's and the canvas's.
    [[nodiscard]] QAction* copy_palette_action() const { return copy_palette_action_; }
    [[nodiscard]] QAction* save_palette_action() const { return save_palette_action_; }
    // "Jätä pois taustan lähellä olevat värit" and "Ota kaikki värit käyttöön".
    [[nodiscard]] QAction* leave_out_near_background_action() const
    {
        return leave_out_near_background_action_;
    }
    [[nodiscard]] QAction* take_all_colours_action() const { return take_all_colours_action_; }
    // How many colours the palette asks of the photo: one checkable action
    // per count, each holding its count as data, and a step up and down.
    [[nodiscard]] QActionGroup* colour_count_actions() const { return colour_count_actions_; }
    [[nodiscard]] QAction* more_colours_action() const { return more_colours_action_; }
    [[nodiscard]] QAction* fewer_colours_action() const { return fewer_colours_action_; }
    [[nodiscard]] QAction* open_picture_action() const { return open_picture_action_; }
    [[nodiscard]] QAction* copy_picture_action() const { return copy_picture_action_; }
    [[nodiscard]] QAction* save_vectors_action() const { return save_vectors_action_; }
    [[nodiscard]] QAction* open_exports_action() const { return open_exports_action_; }
    // "Kopioi resepti" and "Liitä resepti"; the studio enables the copy
    // where a picture is shown.
    [[nodiscard]] QAction* copy_recipe_action() const { return copy_recipe_action_; }
    [[nodiscard]] QAction* paste_recipe_action() const { return paste_recipe_action_; }
    // "Tulosta…".
    [[nodiscard]] QAction* print_action() const { return print_action_; }
    // "Tallenna tulostuskoossa…", whose submenu holds one action per scale,
    // each with its scale as data; enabled where a picture is shown.
    [[nodiscard]] QAction* save_print_size_action() const { return save_print_size_action_; }
    [[nodiscard]] QList<QAction*> print_size_actions() const;
    // "Edellinen kuva" and "Seuraava kuva" of the canvas's menu; the studio
    // enables them where the history has a step.
    [[nodiscard]] QAction* previous_picture_action() const { return previous_picture_action_; }
    [[nodiscard]] QAction* next_picture_action() const { return next_picture_action_; }
    // "Galleria" and "Luo muunnelmia" of the canvas's menu.
    [[nodiscard]] QAction* gallery_action() const { return gallery_action_; }
    [[nodiscard]] QAction* variations_action() const { return variations_action_; }

Q_SIGNALS:
    // A JPEG or PNG file was dropped on the window; its path as the file
    // system has it.
    void image_dropped(const QByteArray& native_path);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* build_sidebar(StudioSettings& settings);
    QWidget* build_preview_shell();
    QWidget* build_button_row();
    void place_secondary_buttons(bool side_by_side);
    void set_compact(bool compact);
    void keep_room_for_status_lines();
    QWidget* build_status_card(StudioSettings& settings);
    QWidget* build_canvas_card();
    void add_context_menus();
    // The recipe's copy and paste, printing and the print-size PNG.
    void create_picture_output_actions();
    // The strip's menu: leaving colours out, the count, the palette's copy and file.
    void add_palette_menu(const QList<QAction*>& palette_file_actions);
    // Gives `widget` a context menu of `actions`, opened by a right click,
    // the Menu key or Shift+F10.
    void add_context_menu(QWidget* widget, const QList<QAction*>& actions);
    void add_shortcuts();

    QPushButton* choose_button_ = nullptr;
    QLabel* image_label_ = nullptr;
    QLabel* preview_label_ = nullptr;
    PaletteStrip* palette_strip_ = nullptr;
    QComboBox* style_choice_ = nullptr;
    QWidget* parameter_row_ = nullptr;
    QCheckBox* autosave_check_ = nullptr;
    QPushButton* create_button_ = nullptr;
    QPushButton* save_button_ = nullptr;
    QPushButton* close_button_ = nullptr;
    QLabel* status_label_ = nullptr;
    QWidget* canvas_host_ = nullptr;
    TurtleCanvas* turtle_canvas_ = nullptr;
    QAction* copy_palette_action_ = nullptr;
    QAction* save_palette_action_ = nullptr;
    QAction* leave_out_near_background_action_ = nullptr;
    QAction* take_all_colours_action_ = nullptr;
    QActionGroup* colour_count_actions_ = nullptr;
    QAction* more_colours_action_ = nullptr;
    QAction* fewer_colours_action_ = nullptr;
    QAction* open_picture_action_ = nullptr;
    QAction* copy_picture_action_ = nullptr;
    QAction* save_vectors_action_ = nullptr;
    QAction* open_exports_action_ = nullptr;
    QAction* copy_recipe_action_ = nullptr;
    QAction* paste_recipe_action_ = nullptr;
    QAction* print_action_ = nullptr;
    QAction* save_print_size_action_ = nullptr;
    QAction* previous_picture_action_ = nullptr;
    QAction* next_picture_action_ = nullptr;
    QAction* gallery_action_ = nullptr;
    QAction* variations_action_ = nullptr;

    QObject* menu_on_shift_f10_ = nullptr;
    QLabel* description_ = nullptr;
    QVBoxLayout* sidebar_column_ = nullptr;
    QGridLayout* button_grid_ = nullptr;
    SidebarGaps gaps_;
    bool compact_ = false;
};

}  // namespace quillory
