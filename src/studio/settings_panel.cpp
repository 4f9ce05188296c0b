/*
 * Rebuilds the sidebar's parameter controls from scratch for the selected style. Each update
 * empties the row's layout, then adds a heading, the style's label and a choice box bound to that
 * style's setting. The chosen value lives in the settings, so discarding the old box does not lose
 * it.
 */
#include "settings_panel.h"

#include <QComboBox>
#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

#include "bindings.h"
#include "choice_box.h"
#include "drawing/art_styles.h"
#include "qt_text.h"
#include "retired_widget.h"
#include "studio_look.h"
#include "studio_settings.h"

namespace quillory {
namespace {

QStringList texts_of(std::span<const std::string_view> texts)
{
    QStringList list;
    for (const std::string_view text : texts) list << to_qstring(text);
    return list;
}

}  // namespace

SettingsPanel::SettingsPanel(QWidget* parameter_row, StudioSettings& settings)
    : parameter_row_(parameter_row), settings_(settings)
{
}

void SettingsPanel::update_parameter_controls()
{
    // The cast is unchecked: the row must already have a QVBoxLayout when this runs.
    auto* column = static_cast<QVBoxLayout*>(parameter_row_->layout());
    while (QLayoutItem* item = column->takeAt(0)) {
        // The choice being replaced may be the one whose pick asked for this.
        retire_widget(item->widget());
        // takeAt hands over the item, and deleting it does not delete its widget. Spacing items
        // have no widget, which retire_widget accepts as null.
        delete item;
    }

    auto* heading = new QLabel(QStringLiteral("Asetukset"), parameter_row_);
    set_studio_style(heading, "SidebarText.TLabel");
    column->addWidget(heading, 0, Qt::AlignLeft);
    column->addSpacing(8);

    const ArtStyle& style = settings_.selected_style();
    auto* label = new QLabel(to_qstring(style.parameter_label), parameter_row_);
    set_studio_style(label, "SidebarText.TLabel");
    column->addWidget(label, 0, Qt::AlignLeft);
    auto* choice = new ChoiceBox(parameter_row_);
    set_studio_style(choice, "Studio.TCombobox");
    choice->addItems(texts_of(style.parameter_choices));
    bind_choice(choice, settings_.parameter_var(style));
    column->addSpacing(6);
    column->addWidget(choice);
}

}  // namespace quillory
