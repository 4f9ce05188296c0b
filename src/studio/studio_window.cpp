#include "studio_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app_constants.h"
#include "art_styles.h"
#include "bindings.h"
#include "photo.h"
#include "qt_text.h"
#include "studio_look.h"
#include "studio_state.h"

namespace quillory {
namespace {

constexpr int OUTER_SPACING = 24;
constexpr int WRAP_WIDTH = 300;
constexpr int SIDEBAR_PADDING = 24;
constexpr int PREVIEW_PADDING = 12;
// Room for the preview in its frame, so that showing it never widens the sidebar.
constexpr int SIDEBAR_CONTENT_WIDTH = PREVIEW_WIDTH + 2 * PREVIEW_PADDING;

QVBoxLayout* column_in(QWidget* parent, int margin = 0)
{
    auto* column = new QVBoxLayout(parent);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(0);
    return column;
}

// Adds `widget` to `column` with `before` and `after` pixels of space around it.
void add_spaced(QVBoxLayout* column, QWidget* widget, int before, int after,
                Qt::Alignment alignment = {})
{
    column->addSpacing(before);
    column->addWidget(widget, 0, alignment);
    column->addSpacing(after);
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
QLabel* sidebar_text(const QString& text, QWidget* parent)
{
    auto* label = styled<QLabel>("SidebarText.TLabel", text, parent);
    label->setWordWrap(true);
    label->setFixedWidth(WRAP_WIDTH);
    return label;
}

}  // namespace

StudioWindow::StudioWindow(StudioSettings& settings)
{
    setWindowTitle(QString::fromUtf8(APP_NAME));
    setWindowIcon(QIcon(QStringLiteral(":/quillory.svg")));
    resize(1500, 920);
    setMinimumSize(1320, 860);
    apply_studio_theme(this);

    auto* window_column = column_in(this);
    auto* layout = named<QFrame>("layout", this);
    window_column->addWidget(layout);
    auto* row = new QHBoxLayout(layout);
    row->setContentsMargins(OUTER_SPACING, OUTER_SPACING, OUTER_SPACING, OUTER_SPACING);
    row->setSpacing(0);
    row->addWidget(build_sidebar(settings));
    row->addSpacing(20);
    row->addWidget(build_canvas_card(), 1);
}

// The sidebar scrolls when the window is too short for all of it (a tall
// preview on a small screen); its scroll bar then lies over the right padding.
QWidget* StudioWindow::build_sidebar(StudioSettings& settings)
{
    const int width = SIDEBAR_CONTENT_WIDTH + 2 * SIDEBAR_PADDING;
    auto* frame = styled<QFrame>("Sidebar.TFrame", this);
    frame->setFixedWidth(width);
    auto* scroll = named<QScrollArea>("sidebar_scroll", frame);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    column_in(frame)->addWidget(scroll);

    auto* sidebar = styled<QFrame>("Sidebar.TFrame");
    sidebar->setMinimumWidth(width);
    QVBoxLayout* column = column_in(sidebar, SIDEBAR_PADDING);

    column->addWidget(styled<QLabel>("SidebarTitle.TLabel", QString::fromUtf8(APP_NAME), sidebar),
                      0, Qt::AlignLeft);
    add_spaced(column,
               sidebar_text(QStringLiteral("Vanha turtle-projekti uudella studiologikalla: "
                                           "vakaampi piirto, satunnaisempi random walk ja "
                                           "automaattinen export."),
                            sidebar),
               6, 20, Qt::AlignLeft);

    choose_button_ = styled<QPushButton>("Art.TButton", QStringLiteral("Valitse kuva"), sidebar);
    column->addWidget(choose_button_);

    image_label_ = sidebar_text(QString(), sidebar);
    bind_label(image_label_, settings.image_var);
    add_spaced(column, image_label_, 10, 16, Qt::AlignLeft);

    add_spaced(column, build_preview_shell(), 0, 18);

    column->addWidget(styled<QLabel>("SidebarText.TLabel", QStringLiteral("Taidetyyli"), sidebar),
                      0, Qt::AlignLeft);
    style_choice_ = styled<QComboBox>("Studio.TCombobox", sidebar);
    for (const ArtStyle& style : art_styles()) {
        style_choice_->addItem(to_qstring(style.name));
    }
    bind_choice(style_choice_, settings.art_var);
    add_spaced(column, style_choice_, 6, 18);

    parameter_row_ = styled<QFrame>("Sidebar.TFrame", sidebar);
    column_in(parameter_row_);
    add_spaced(column, parameter_row_, 0, 18);

    autosave_check_ = styled<QCheckBox>(
        "Studio.TCheckbutton", QStringLiteral("Tallenna valmis art automaattisesti"), sidebar);
    bind_check(autosave_check_, settings.autosave_var);
    add_spaced(column, autosave_check_, 0, 18, Qt::AlignLeft);

    column->addWidget(build_button_row());
    add_spaced(column, build_status_card(settings), 20, 0);
    column->addStretch(1);
    scroll->setWidget(sidebar);
    return frame;
}

QWidget* StudioWindow::build_preview_shell()
{
    auto* preview_shell = named<QFrame>("preview_shell", this);
    QVBoxLayout* column = column_in(preview_shell, PREVIEW_PADDING);
    preview_label_ =
        named<QLabel>("preview_label", QStringLiteral("Kuvan esikatselu"), preview_shell);
    preview_label_->setAlignment(Qt::AlignCenter);
    // Room for 32 characters by 12 lines of its own text until a preview shows.
    const QFontMetrics metrics(QFont(studio_font_family(), 11, QFont::Bold));
    preview_label_->setMinimumHeight(metrics.lineSpacing() * 12);
    preview_label_->setMinimumWidth(std::min(metrics.horizontalAdvance(QLatin1Char('0')) * 32,
                                             SIDEBAR_CONTENT_WIDTH - 2 * PREVIEW_PADDING));
    column->addWidget(preview_label_, 1);
    return preview_shell;
}

QWidget* StudioWindow::build_button_row()
{
    auto* button_row = styled<QFrame>("Sidebar.TFrame", this);
    QVBoxLayout* column = column_in(button_row);
    create_button_ = styled<QPushButton>("Art.TButton", QStringLiteral("Luo Art"), button_row);
    save_button_ =
        styled<QPushButton>("Secondary.TButton", QStringLiteral("Tallenna Uudelleen"), button_row);
    close_button_ = styled<QPushButton>("Secondary.TButton", QStringLiteral("Sulje"), button_row);
    column->addWidget(create_button_);
    add_spaced(column, save_button_, 10, 0);
    add_spaced(column, close_button_, 10, 0);
    return button_row;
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
    add_spaced(header_column,
               named<QLabel>("canvas_subtitle",
                             QStringLiteral("Sama canvas palvelee kaikkia art-malleja, joten "
                                            "tyylin vaihto ei enää kaada sovellusta."),
                             header),
               4, 0, Qt::AlignLeft);
    column->addWidget(header);

    canvas_host_ = named<QFrame>("canvas_host", canvas_card);
    // Each drawing surface keeps 24 pixels from the host's edges.
    column_in(canvas_host_, OUTER_SPACING);
    auto* host_spacing = new QVBoxLayout;
    host_spacing->setContentsMargins(OUTER_SPACING, OUTER_SPACING, OUTER_SPACING, OUTER_SPACING);
    host_spacing->addWidget(canvas_host_);
    column->addLayout(host_spacing, 1);
    return canvas_card;
}

}  // namespace quillory
