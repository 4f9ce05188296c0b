/*
 * Builds the window's widget tree: a sidebar of fixed width and a canvas card that takes the rest.
 * The constructor runs the two main builders, and the sidebar's builder calls smaller ones for the
 * preview, the buttons and the status card; each stores the controls it makes in members. Controls
 * that show or change a setting are bound to it as they are created. The parameter row and the
 * canvas host get a layout but no content here.
 */
#include "studio_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app_constants.h"
#include "art_styles.h"
#include "bindings.h"
#include "studio_state.h"

namespace quillory {
namespace {

constexpr int OUTER_SPACING = 24;
constexpr int WRAP_WIDTH = 300;
constexpr int SIDEBAR_PADDING = 24;

// Installs the new layout on `parent`, which must not have one yet. The spacing is zero, so that
// gaps come only from explicit spacing and margins.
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
    // The gaps of neighbours add up: 16 after the image label and 0 before the preview put them 16
    // pixels apart. Without an alignment the widget fills the column's width; with one it keeps
    // its own.
    column->addSpacing(before);
    column->addWidget(widget, 0, alignment);
    column->addSpacing(after);
}

QLabel* wrapped_label(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    // The height of wrapped text depends on its width; a fixed width keeps the line breaks the
    // same whatever the window's size.
    label->setFixedWidth(WRAP_WIDTH);
    return label;
}

}  // namespace

StudioWindow::StudioWindow(StudioSettings& settings)
{
    setWindowTitle(QString::fromUtf8(APP_NAME));
    resize(1500, 920);
    // At this minimum the canvas card is still 904 pixels wide: 1320 less 48 of outer margins, 348
    // of sidebar and 20 between them.
    setMinimumSize(1320, 860);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(OUTER_SPACING, OUTER_SPACING, OUTER_SPACING, OUTER_SPACING);
    layout->setSpacing(0);
    layout->addWidget(build_sidebar(settings));
    layout->addSpacing(20);
    // The only stretch in the row, so all extra width goes to the canvas card.
    layout->addWidget(build_canvas_card(), 1);
}

QWidget* StudioWindow::build_sidebar(StudioSettings& settings)
{
    auto* sidebar = new QWidget(this);
    // The padding is added on both sides, so that exactly the wrap width is left for the contents:
    // 300 + 2 * 24 = 348.
    sidebar->setFixedWidth(WRAP_WIDTH + 2 * SIDEBAR_PADDING);
    QVBoxLayout* column = column_in(sidebar, SIDEBAR_PADDING);

    column->addWidget(new QLabel(QString::fromUtf8(APP_NAME), sidebar), 0, Qt::AlignLeft);
    add_spaced(column,
               wrapped_label(QStringLiteral("Vanha turtle-projekti uudella studiologikalla: "
                                            "vakaampi piirto, satunnaisempi random walk ja "
                                            "automaattinen export."),
                             sidebar),
               6, 20, Qt::AlignLeft);

    choose_button = new QPushButton(QStringLiteral("Valitse kuva"), sidebar);
    column->addWidget(choose_button);

    image_label = wrapped_label(QString(), sidebar);
    bind_label(image_label, settings.image_var);
    add_spaced(column, image_label, 10, 16, Qt::AlignLeft);

    // The builders create their widget under the window; adding it to this column makes the
    // sidebar its parent.
    add_spaced(column, build_preview_shell(), 0, 18);

    column->addWidget(new QLabel(QStringLiteral("Taidetyyli"), sidebar), 0, Qt::AlignLeft);
    style_choice = new QComboBox(sidebar);
    for (const ArtStyle& style : art_styles()) {
        // The length is passed along, so the name needs no terminating zero. The items are added
        // before the binding below, which thus meets a complete list.
        style_choice->addItem(QString::fromUtf8(style.name.data(), style.name.size()));
    }
    bind_choice(style_choice, settings.art_var);
    add_spaced(column, style_choice, 6, 18);

    parameter_row = new QWidget(sidebar);
    column_in(parameter_row);
    add_spaced(column, parameter_row, 0, 18);

    autosave_check = new QCheckBox(QStringLiteral("Tallenna valmis art automaattisesti"), sidebar);
    bind_check(autosave_check, settings.autosave_var);
    add_spaced(column, autosave_check, 0, 18, Qt::AlignLeft);

    column->addWidget(build_button_row());
    add_spaced(column, build_status_card(settings), 20, 0);
    // Takes up the spare height at the bottom, so that the controls stay packed at the top in a
    // tall window.
    column->addStretch(1);
    return sidebar;
}

QWidget* StudioWindow::build_preview_shell()
{
    auto* preview_shell = new QFrame(this);
    QVBoxLayout* column = column_in(preview_shell, 12);
    preview_label = new QLabel(QStringLiteral("Kuvan esikatselu"), preview_shell);
    preview_label->setAlignment(Qt::AlignCenter);
    const QFontMetrics metrics(preview_label->font());
    // Room for about 32 characters by 12 lines, measured in the label's font so that it grows with
    // it: at 8 by 17 pixels a character, 256 by 204.
    preview_label->setMinimumSize(metrics.averageCharWidth() * 32, metrics.lineSpacing() * 12);
    column->addWidget(preview_label, 1);
    return preview_shell;
}

QWidget* StudioWindow::build_button_row()
{
    auto* button_row = new QWidget(this);
    QVBoxLayout* column = column_in(button_row);
    create_button = new QPushButton(QStringLiteral("Luo Art"), button_row);
    save_button = new QPushButton(QStringLiteral("Tallenna Uudelleen"), button_row);
    close_button = new QPushButton(QStringLiteral("Sulje"), button_row);
    column->addWidget(create_button);
    add_spaced(column, save_button, 10, 0);
    add_spaced(column, close_button, 10, 0);
    return button_row;
}

QWidget* StudioWindow::build_status_card(StudioSettings& settings)
{
    auto* status_card = new QFrame(this);
    QVBoxLayout* column = column_in(status_card, 14);
    status_label = new QLabel(status_card);
    status_label->setWordWrap(true);
    // The card's margins of 14 on each side already leave 272 of the column's 300 pixels, so the
    // text wraps below this limit.
    status_label->setMaximumWidth(WRAP_WIDTH);
    bind_label(status_label, settings.status_var);
    column->addWidget(status_label);
    return status_card;
}

QWidget* StudioWindow::build_canvas_card()
{
    auto* canvas_card = new QFrame(this);
    QVBoxLayout* column = column_in(canvas_card);

    auto* header = new QWidget(canvas_card);
    QVBoxLayout* header_column = column_in(header);
    // Replaces the zero margins from column_in. The bottom stays 0 because the host's own margin
    // below brings the 24 pixels; both together would make 48.
    header_column->setContentsMargins(OUTER_SPACING, OUTER_SPACING, OUTER_SPACING, 0);
    header_column->addWidget(new QLabel(QStringLiteral("Creative Canvas"), header), 0,
                             Qt::AlignLeft);
    add_spaced(header_column,
               new QLabel(QStringLiteral("Sama canvas palvelee kaikkia art-malleja, joten "
                                         "tyylin vaihto ei enää kaada sovellusta."),
                          header),
               4, 0, Qt::AlignLeft);
    column->addWidget(header);

    auto* host_margin = new QWidget(canvas_card);
    column_in(host_margin, OUTER_SPACING);
    canvas_host = new QFrame(host_margin);
    // Each drawing surface keeps 24 pixels from the host's edges.
    column_in(canvas_host, OUTER_SPACING);
    // The layout is the one column_in installed on host_margin just above. With both margins a
    // surface lies 48 pixels inside the card's sides: a card 1084 wide leaves it 988.
    host_margin->layout()->addWidget(canvas_host);
    // The stretch gives spare height to the host, while the header keeps the height of its texts.
    column->addWidget(host_margin, 1);
    return canvas_card;
}

}  // namespace quillory
