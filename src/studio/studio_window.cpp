#include "studio_window.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QUrl>
#include <QVBoxLayout>

#include "base/app_constants.h"
#include "bindings.h"
#include "choice_box.h"
#include "drawing/art_styles.h"
#include "palette/palette.h"
#include "palette_strip.h"
#include "photo/photo.h"
#include "preview_label.h"
#include "qt_text.h"
#include "retired_widget.h"
#include "studio_look.h"
#include "studio_settings.h"
#include "ticked_check_box.h"
#include "turtle_canvas.h"
#include "wrapping_label.h"

namespace quillory {
namespace {

constexpr QSize USUAL_SIZE(1500, 920);
constexpr QSize MINIMUM_SIZE(1320, 860);
// What window managers usually add above the window for its title bar; the
// frame is not known before the window is first shown.
constexpr int TITLE_BAR_ALLOWANCE = 40;
constexpr int OUTER_SPACING = 24;
constexpr int WRAP_WIDTH = 300;
constexpr int SIDEBAR_PADDING = 24;
constexpr int PREVIEW_PADDING = 12;
// Room for the preview in its frame, so that showing it never widens the sidebar.
constexpr int SIDEBAR_CONTENT_WIDTH = PREVIEW_WIDTH + 2 * PREVIEW_PADDING;
constexpr int SIDEBAR_WIDTH = SIDEBAR_CONTENT_WIDTH + 2 * SIDEBAR_PADDING;
constexpr int SIDEBAR_TO_CARD = 20;
// The drawing surface's distance from the canvas host's edges, its focus ring
// included: 3 pixels short of the spacings around it, so that the usual
// window leaves the surface the picture's own width (with 24 it would show it
// resampled at 99 %, a little soft and not the pixels that are saved).
constexpr int SURFACE_MARGIN = 21;
// The outer spacing, the sidebar and its gap, the card's spacing around the
// host and the surface's margin; the height, which the header's fonts decide,
// is checked by the screen-fit tests.
constexpr int USUAL_SURFACE_WIDTH = USUAL_SIZE.width() - 2 * OUTER_SPACING - SIDEBAR_WIDTH -
                                    SIDEBAR_TO_CARD - 2 * OUTER_SPACING - 2 * SURFACE_MARGIN;
static_assert(USUAL_SURFACE_WIDTH >= CANVAS_WIDTH, "the usual window shows the picture unscaled");
// The preview label's own border and padding, which show its focus, lie in
// the frame's padding.
constexpr int PREVIEW_LABEL_FRAME = 2 * FOCUS_RING_WIDTH;
constexpr int BUTTON_SPACING = 10;
// The status line keeps room for this many lines (most statuses take one or
// two, a long file name three), so that nothing above it moves as the
// status grows and shrinks: the preview would give up the room first.
constexpr int STATUS_LINES = 3;
// The scales "Tallenna tulostuskoossa…" offers: at 300 dpi, 2 × fills an A6
// page, 4 × an A4 and 8 × (7840 × 5600 pixels) an A2.
constexpr int PRINT_SCALES[] = {2, 4, 8};

QVBoxLayout* column_in(QWidget* parent, int margin = 0)
{
    auto* column = new QVBoxLayout(parent);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(0);
    return column;
}

template <typename Widget, typename... Arguments>
Widget* styled(const char* style_name, Arguments&&... arguments)
{
    auto* widget = new Widget(std::forward<Arguments>(arguments)...);
    set_studio_style(widget, style_name);
    return widget;
}

template <typename Widget, typename... Arguments>
Widget* named(const char* object_name, Arguments&&... arguments)
{
    auto* widget = new Widget(std::forward<Arguments>(arguments)...);
    widget->setObjectName(QString::fromLatin1(object_name));
    return widget;
}

// Sidebar text that wraps at WRAP_WIDTH pixels instead of widening the sidebar.
template <typename Label = QLabel>
Label* sidebar_text(const QString& text, QWidget* parent)
{
    auto* label = styled<Label>("SidebarText.TLabel", text, parent);
    label->setWordWrap(true);
    label->setFixedWidth(WRAP_WIDTH);
    return label;
}

// The local JPEG or PNG file a drag carries, as the file system names it
// (from the address's own bytes: a name that is not UTF-8 would not survive
// a round trip through text), or nothing when it carries anything else
// (several files, a remote address, text, another type).
QByteArray dropped_image_path(const QMimeData* data)
{
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) return {};
    const QUrl url = data->urls().front();
    if (!url.isLocalFile()) return {};
    const QByteArray path =
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    const QByteArray suffix = path.mid(path.lastIndexOf('.') + 1).toLower();
    if (suffix != "jpg" && suffix != "jpeg" && suffix != "png") return {};
    return path;
}

// The sidebar's column in its scroll area. A scroll area gives a column whose
// text wraps the height that column prefers, so it would scroll whenever the
// preview does not fit at its full size; this column asks only for what it
// needs once the preview has given up the room it can.
class SidebarColumn : public QFrame {
public:
    void set_squeezable(QWidget* widget) { squeezable_ = widget; }

    [[nodiscard]] int heightForWidth(int width) const override
    {
        const int preferred = QFrame::heightForWidth(width);
        if (squeezable_ == nullptr) return preferred;
        return preferred -
               (squeezable_->sizeHint().height() - squeezable_->minimumSizeHint().height());
    }

private:
    QWidget* squeezable_ = nullptr;
};

// Does `act` to the watched widget for the key presses `matches` picks,
// instead of delivering them.
class KeyHandler : public QObject {
public:
    KeyHandler(QObject* parent, bool (*matches)(const QKeyEvent&), void (*act)(QWidget&))
        : QObject(parent), matches_(matches), act_(act)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        if (!matches_(*static_cast<QKeyEvent*>(event))) return false;
        act_(*static_cast<QWidget*>(watched));
        return true;
    }

private:
    bool (*matches_)(const QKeyEvent&);
    void (*act_)(QWidget&);
};

// Shift+F10 opens the focused widget's context menu, as the Menu key does
// (the window system sends that one as a context-menu request of its own).
bool is_shift_f10(const QKeyEvent& key)
{
    return key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier;
}

void open_context_menu(QWidget& widget)
{
    const QPoint middle = widget.rect().center();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, middle, widget.mapToGlobal(middle));
    QCoreApplication::sendEvent(&widget, &request);
}

// Enter and Return press the focused button, as Space does.
bool is_enter(const QKeyEvent& key)
{
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    return enter && !(key.modifiers() & ~Qt::KeypadModifier);
}

void press_button(QWidget& button)
{
    static_cast<QPushButton&>(button).click();
}

}  // namespace

StudioWindow::StudioWindow(StudioSettings& settings)
{
    setWindowTitle(QString::fromUtf8(APP_NAME));
    resize(USUAL_SIZE);
    setMinimumSize(MINIMUM_SIZE);
    setAcceptDrops(true);
    // The window itself holds the keyboard at start, so that no control shows
    // its focus ring before the user presses Tab; it is no Tab stop itself.
    setFocusPolicy(Qt::ClickFocus);
    setFocus();
    apply_studio_theme(this);

    auto* window_column = column_in(this);
    auto* layout = named<QFrame>("layout", this);
    window_column->addWidget(layout);
    auto* row = new QHBoxLayout(layout);
    row->setContentsMargins(OUTER_SPACING, OUTER_SPACING, OUTER_SPACING, OUTER_SPACING);
    row->setSpacing(0);
    row->addWidget(build_sidebar(settings));
    row->addSpacing(SIDEBAR_TO_CARD);
    row->addWidget(build_canvas_card(), 1);
    menu_on_shift_f10_ = new KeyHandler(this, is_shift_f10, open_context_menu);
    add_context_menus();
    add_shortcuts();
    order_tabs();
}

void StudioWindow::fit_to(const QRect& available)
{
    const QSize room(available.width(), available.height() - TITLE_BAR_ALLOWANCE);
    setMinimumSize(MINIMUM_SIZE.boundedTo(room));
    resize(USUAL_SIZE.boundedTo(room));
}

void StudioWindow::show_icon()
{
    setWindowIcon(QIcon(QStringLiteral(":/quillory.svg")));
}

void StudioWindow::resizeEvent(QResizeEvent* event)
{
    set_compact(height() < MINIMUM_SIZE.height());
    QWidget::resizeEvent(event);
}

void StudioWindow::set_compact(bool compact)
{
    if (compact == compact_) return;
    compact_ = compact;
    description_->setVisible(!compact);
    gaps_.set_halved(compact);
    place_secondary_buttons(compact);
    button_grid_->parentWidget()->updateGeometry();
    sidebar_column_->invalidate();
}

void StudioWindow::keep_room_for_status_lines()
{
    status_label_->ensurePolished();
    const QMargins padding = status_label_->contentsMargins();
    status_label_->setMinimumHeight(STATUS_LINES * status_label_->fontMetrics().lineSpacing() +
                                    padding.top() + padding.bottom());
}

void StudioWindow::order_tabs()
{
    QWidget* parameter_choice = parameter_row_->findChild<QComboBox*>();
    QWidget* order[] = {choose_button_, style_choice_, parameter_choice, autosave_check_,
                        create_button_, save_button_,  close_button_,    preview_label_,
                        palette_strip_, canvas_host_};
    QWidget* previous = nullptr;
    for (QWidget* control : order) {
        if (control == nullptr) continue;
        if (previous != nullptr) setTabOrder(previous, control);
        previous = control;
    }
}

void StudioWindow::show_surface(TurtleScreen& screen)
{
    if (turtle_canvas_ != nullptr) {
        turtle_canvas_->release_screen();
        retire_widget(turtle_canvas_);
    }
    turtle_canvas_ = new TurtleCanvas(screen, canvas_host_);
    canvas_host_->layout()->addWidget(turtle_canvas_);
    turtle_canvas_->show();
}

void StudioWindow::show_image_name(const QString& name)
{
    image_label_->setText(name.isEmpty() ? QStringLiteral("Valitse kuva väripaletin lähteeksi")
                                         : name);
}

void StudioWindow::add_context_menus()
{
    copy_palette_action_ = new QAction(QStringLiteral("Kopioi paletti"), this);
    copy_palette_action_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    save_palette_action_ = new QAction(QStringLiteral("Tallenna paletti…"), this);
    save_palette_action_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    add_context_menu(preview_label_, {copy_palette_action_, save_palette_action_});
    add_palette_menu({copy_palette_action_, save_palette_action_});

    // The drawing surfaces are replaced with each picture; their host keeps
    // the menu, and a right click on a surface reaches it.
    previous_picture_action_ = new QAction(QStringLiteral("Edellinen kuva"), this);
    previous_picture_action_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    next_picture_action_ = new QAction(QStringLiteral("Seuraava kuva"), this);
    next_picture_action_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // Until the first picture there is nothing to step to.
    previous_picture_action_->setEnabled(false);
    next_picture_action_->setEnabled(false);
    gallery_action_ = new QAction(QStringLiteral("Galleria"), this);
    gallery_action_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    variations_action_ = new QAction(QStringLiteral("Luo muunnelmia"), this);
    variations_action_->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F5));
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    copy_picture_action_ = new QAction(QStringLiteral("Kopioi kuva"), this);
    copy_picture_action_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    save_vectors_action_ = new QAction(QStringLiteral("Tallenna SVG ja PDF"), this);
    save_vectors_action_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    open_picture_action_ = new QAction(QStringLiteral("Avaa kuva tiedostosta…"), this);
    open_picture_action_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    open_exports_action_ = new QAction(QStringLiteral("Avaa vientikansio"), this);
    open_exports_action_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    create_picture_output_actions();
    add_context_menu(canvas_host_,
                     {previous_picture_action_, next_picture_action_, gallery_action_,
                      variations_action_, separator, copy_picture_action_, copy_recipe_action_,
                      paste_recipe_action_, save_vectors_action_, save_print_size_action_,
                      print_action_, open_picture_action_, open_exports_action_});
}

void StudioWindow::create_picture_output_actions()
{
    copy_recipe_action_ = new QAction(QStringLiteral("Kopioi resepti"), this);
    copy_recipe_action_->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C));
    paste_recipe_action_ = new QAction(QStringLiteral("Liitä resepti"), this);
    paste_recipe_action_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    print_action_ = new QAction(QStringLiteral("Tulosta…"), this);
    print_action_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));

    auto* scale_menu = new QMenu(this);
    for (const int scale : PRINT_SCALES) {
        QAction* action = scale_menu->addAction(QStringLiteral("%1× (%2 × %3 pikseliä)")
                                                    .arg(scale)
                                                    .arg(CANVAS_WIDTH * scale)
                                                    .arg(CANVAS_HEIGHT * scale));
        action->setData(scale);
    }
    save_print_size_action_ = new QAction(QStringLiteral("Tallenna tulostuskoossa…"), this);
    save_print_size_action_->setMenu(scale_menu);
    // Until the first picture there is nothing to copy or draw again.
    copy_recipe_action_->setEnabled(false);
    save_print_size_action_->setEnabled(false);
}

QList<QAction*> StudioWindow::print_size_actions() const
{
    return save_print_size_action_->menu()->actions();
}

void StudioWindow::add_palette_menu(const QList<QAction*>& palette_file_actions)
{
    leave_out_near_background_action_ =
        new QAction(QStringLiteral("Jätä pois taustan lähellä olevat värit"), this);
    take_all_colours_action_ = new QAction(QStringLiteral("Ota kaikki värit käyttöön"), this);

    auto* count_menu = new QMenu(this);
    colour_count_actions_ = new QActionGroup(this);
    for (const int count : PALETTE_SIZES) {
        QAction* action = count_menu->addAction(QStringLiteral("%1 väriä").arg(count));
        action->setCheckable(true);
        action->setChecked(count == palette_amount);
        action->setData(count);
        colour_count_actions_->addAction(action);
    }
    count_menu->addSeparator();
    more_colours_action_ = count_menu->addAction(QStringLiteral("Enemmän värejä"));
    more_colours_action_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up));
    fewer_colours_action_ = count_menu->addAction(QStringLiteral("Vähemmän värejä"));
    fewer_colours_action_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Down));
    auto* count_action = new QAction(QStringLiteral("Värien määrä"), this);
    count_action->setMenu(count_menu);

    auto* separator = new QAction(this);
    separator->setSeparator(true);
    add_context_menu(palette_strip_,
                     QList<QAction*>{leave_out_near_background_action_, take_all_colours_action_,
                                     count_action, separator} +
                         palette_file_actions);
    // The count's steps work wherever the focus is, as the menus' other shortcuts do.
    addActions({more_colours_action_, fewer_colours_action_});
}

void StudioWindow::add_context_menu(QWidget* widget, const QList<QAction*>& actions)
{
    for (QAction* action : actions) action->setShortcutVisibleInContextMenu(true);
    widget->setContextMenuPolicy(Qt::ActionsContextMenu);
    widget->addActions(actions);
    // The window holds the actions too, so that their shortcuts work wherever the focus is.
    addActions(actions);
    widget->installEventFilter(menu_on_shift_f10_);
}

void StudioWindow::add_shortcuts()
{
    const std::pair<QPushButton*, QList<QKeySequence>> keys[] = {
        {choose_button_, {QKeySequence(Qt::CTRL | Qt::Key_O)}},
        {create_button_,
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter),
          QKeySequence(Qt::Key_F5)}},
        {save_button_, {QKeySequence(Qt::CTRL | Qt::Key_S)}},
        {close_button_, {QKeySequence(Qt::CTRL | Qt::Key_Q)}},
    };
    auto* press_on_enter = new KeyHandler(this, is_enter, press_button);
    for (const auto& [button, sequences] : keys) {
        QStringList names;
        for (const QKeySequence& sequence : sequences) {
            connect(new QShortcut(sequence, this), &QShortcut::activated, button,
                    &QPushButton::click);
            names << sequence.toString(QKeySequence::NativeText);
        }
        button->setToolTip(button->text() + " (" + names.join(QStringLiteral(", ")) + ')');
        button->installEventFilter(press_on_enter);
    }
}

void StudioWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (!dropped_image_path(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void StudioWindow::dropEvent(QDropEvent* event)
{
    const QByteArray path = dropped_image_path(event->mimeData());
    if (path.isEmpty()) return;
    event->acceptProposedAction();
    Q_EMIT image_dropped(path);
}

// The sidebar scrolls when the window is too short for all of it (a tall
// preview on a small screen); its scroll bar then lies over the right padding.
QWidget* StudioWindow::build_sidebar(StudioSettings& settings)
{
    auto* frame = styled<QFrame>("Sidebar.TFrame", this);
    frame->setFixedWidth(SIDEBAR_WIDTH);
    auto* scroll = named<QScrollArea>("sidebar_scroll", frame);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);  // the controls in it take the focus
    column_in(frame)->addWidget(scroll);

    auto* sidebar = styled<SidebarColumn>("Sidebar.TFrame");
    sidebar->setMinimumWidth(SIDEBAR_WIDTH);
    // In the window from the start, the controls are styled once, where they
    // stay, and not again on moving into it.
    scroll->setWidget(sidebar);
    QVBoxLayout* column = column_in(sidebar, SIDEBAR_PADDING);

    column->addWidget(styled<QLabel>("SidebarTitle.TLabel", QString::fromUtf8(APP_NAME), sidebar),
                      0, Qt::AlignLeft);
    description_ = sidebar_text(QStringLiteral("Vanha turtle-projekti uudella studiologikalla: "
                                               "vakaampi piirto, satunnaisempi random walk ja "
                                               "automaattinen export."),
                                sidebar);
    gaps_.add_spaced(column, description_, 6, 20, Qt::AlignLeft);

    choose_button_ = styled<QPushButton>("Art.TButton", QStringLiteral("Valitse kuva"), sidebar);
    column->addWidget(choose_button_);

    image_label_ = sidebar_text<WrappingLabel>(QString(), sidebar);
    show_image_name(QString());
    gaps_.add_spaced(column, image_label_, 10, 16, Qt::AlignLeft);

    QWidget* preview_shell = build_preview_shell();
    sidebar->set_squeezable(preview_shell);
    gaps_.add_spaced(column, preview_shell, 0, 8);
    palette_strip_ = named<PaletteStrip>("palette_strip", sidebar);
    palette_strip_->setFixedWidth(SIDEBAR_CONTENT_WIDTH);
    gaps_.add_spaced(column, palette_strip_, 0, 18);

    column->addWidget(styled<QLabel>("SidebarText.TLabel", QStringLiteral("Taidetyyli"), sidebar),
                      0, Qt::AlignLeft);
    style_choice_ = styled<ChoiceBox>("Studio.TCombobox", sidebar);
    for (const ArtStyle& style : art_styles()) {
        style_choice_->addItem(to_qstring(style.name));
    }
    bind_choice(style_choice_, settings.art_var);
    gaps_.add_spaced(column, style_choice_, 6, 18);

    parameter_row_ = styled<QFrame>("Sidebar.TFrame", sidebar);
    column_in(parameter_row_);
    gaps_.add_spaced(column, parameter_row_, 0, 18);

    autosave_check_ = styled<TickedCheckBox>(
        "Studio.TCheckbutton", QStringLiteral("Tallenna valmis art automaattisesti"), sidebar);
    bind_check(autosave_check_, settings.autosave_var);
    gaps_.add_spaced(column, autosave_check_, 0, 18, Qt::AlignLeft);

    column->addWidget(build_button_row());
    gaps_.add_spaced(column, build_status_card(settings), 20, 0);
    column->addStretch(1);
    sidebar_column_ = column;
    return frame;
}

QWidget* StudioWindow::build_preview_shell()
{
    auto* preview_shell = named<QFrame>("preview_shell", this);
    QVBoxLayout* column = column_in(preview_shell, PREVIEW_PADDING - PREVIEW_LABEL_FRAME);
    preview_label_ =
        named<PreviewLabel>("preview_label", QStringLiteral("Kuvan esikatselu"), preview_shell);
    preview_label_->setMinimumWidth(SIDEBAR_CONTENT_WIDTH - 2 * PREVIEW_PADDING);
    preview_label_->setFocusPolicy(Qt::StrongFocus);
    preview_label_->setAccessibleName(QStringLiteral("Kuvan esikatselu"));
    column->addWidget(preview_label_, 1);
    return preview_shell;
}

// "Luo Art" across the sidebar with "Tallenna Uudelleen" and "Sulje" below
// it, one under the other or, in a short window, side by side.
QWidget* StudioWindow::build_button_row()
{
    auto* button_row = styled<QFrame>("Sidebar.TFrame", this);
    button_grid_ = new QGridLayout(button_row);
    button_grid_->setContentsMargins(0, 0, 0, 0);
    button_grid_->setSpacing(BUTTON_SPACING);
    create_button_ = styled<QPushButton>("Art.TButton", QStringLiteral("Luo Art"), button_row);
    save_button_ =
        styled<QPushButton>("Secondary.TButton", QStringLiteral("Tallenna Uudelleen"), button_row);
    close_button_ = styled<QPushButton>("Secondary.TButton", QStringLiteral("Sulje"), button_row);
    button_grid_->addWidget(create_button_, 0, 0, 1, 2);
    place_secondary_buttons(false);
    return button_row;
}

void StudioWindow::place_secondary_buttons(bool side_by_side)
{
    button_grid_->removeWidget(save_button_);
    button_grid_->removeWidget(close_button_);
    if (side_by_side) {
        button_grid_->addWidget(save_button_, 1, 0);
        button_grid_->addWidget(close_button_, 1, 1);
    } else {
        button_grid_->addWidget(save_button_, 1, 0, 1, 2);
        button_grid_->addWidget(close_button_, 2, 0, 1, 2);
    }
    // Side by side, "Tallenna Uudelleen" takes the room its longer text needs.
    button_grid_->setColumnStretch(0, 2);
    button_grid_->setColumnStretch(1, 1);
}

QWidget* StudioWindow::build_status_card(StudioSettings& settings)
{
    auto* status_card = named<QFrame>("status_card", this);
    QVBoxLayout* column = column_in(status_card);
    status_label_ = named<QLabel>("status_label", status_card);
    // Read out with the status, and how tools find the status line.
    status_label_->setAccessibleDescription(QStringLiteral("Tila"));
    status_label_->setWordWrap(true);
    status_label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    bind_label(status_label_, settings.status_var);
    keep_room_for_status_lines();
    column->addWidget(status_label_);
    return status_card;
}

QWidget* StudioWindow::build_canvas_card()
{
    auto* canvas_card = styled<QFrame>("CanvasCard.TFrame", this);
    QVBoxLayout* column = column_in(canvas_card);

    auto* header = named<QFrame>("header", canvas_card);
    QVBoxLayout* header_column = column_in(header);
    header_column->setContentsMargins(OUTER_SPACING, OUTER_SPACING, OUTER_SPACING, 0);
    header_column->addWidget(
        named<QLabel>("canvas_title", QStringLiteral("Creative Canvas"), header), 0, Qt::AlignLeft);
    header_column->addSpacing(4);
    header_column->addWidget(named<QLabel>("canvas_subtitle",
                                           QStringLiteral("Sama canvas palvelee kaikkia "
                                                          "art-malleja, joten tyylin vaihto ei "
                                                          "enää kaada sovellusta."),
                                           header),
                             0, Qt::AlignLeft);
    column->addWidget(header);

    canvas_host_ = named<QFrame>("canvas_host", canvas_card);
    canvas_host_->setFocusPolicy(Qt::StrongFocus);
    canvas_host_->setAccessibleName(QStringLiteral("Creative Canvas"));
    column_in(canvas_host_, SURFACE_MARGIN - FOCUS_RING_WIDTH);
    auto* host_spacing = new QVBoxLayout;
    host_spacing->setContentsMargins(OUTER_SPACING, OUTER_SPACING, OUTER_SPACING, OUTER_SPACING);
    host_spacing->addWidget(canvas_host_);
    column->addLayout(host_spacing, 1);
    return canvas_card;
}

}  // namespace quillory
