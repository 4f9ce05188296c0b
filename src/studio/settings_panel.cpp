#include "settings_panel.h"

#include <QComboBox>
#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

#include "art_styles.h"
#include "bindings.h"
#include "qt_text.h"
#include "studio_look.h"
#include "studio_state.h"

namespace quillory {
namespace {

struct ParameterControl {
    QString label;
    ObservableText* value;
    QStringList choices;
};

QStringList composition_size_keys()
{
    QStringList keys;
    for (const CompositionSize& size : size_mapping) {
        keys << to_qstring(size.key);
    }
    return keys;
}

bool names(const QString& art_name, std::string_view style_name)
{
    return art_name == to_qstring(style_name);
}

ParameterControl parameter_of(const QString& art_name, StudioSettings& settings)
{
    if (names(art_name, DOT_ART)) {
        return {QStringLiteral("Pisteiden määrä"), &settings.dot_var, {"100", "225", "400"}};
    }
    if (names(art_name, RANDOM_WALK_ART)) {
        return {QStringLiteral("Komposition koko"), &settings.size_var, composition_size_keys()};
    }
    return {QStringLiteral("Ympyräryhmien määrä"), &settings.circle_var, {"5", "7", "10", "14"}};
}

}  // namespace

SettingsPanel::SettingsPanel(QWidget* parameter_row, StudioSettings& settings)
    : parameter_row_(parameter_row), settings_(settings)
{
}

void SettingsPanel::update_parameter_controls()
{
    auto* column = static_cast<QVBoxLayout*>(parameter_row_->layout());
    while (QLayoutItem* item = column->takeAt(0)) {
        delete item->widget();
        delete item;
    }

    auto* heading = new QLabel(QStringLiteral("Asetukset"), parameter_row_);
    set_studio_style(heading, "SidebarText.TLabel");
    column->addWidget(heading, 0, Qt::AlignLeft);
    column->addSpacing(8);

    const ParameterControl control = parameter_of(settings_.art_var.get(), settings_);
    auto* label = new QLabel(control.label, parameter_row_);
    set_studio_style(label, "SidebarText.TLabel");
    column->addWidget(label, 0, Qt::AlignLeft);
    auto* choice = new QComboBox(parameter_row_);
    set_studio_style(choice, "Studio.TCombobox");
    choice->addItems(control.choices);
    bind_choice(choice, *control.value);
    column->addSpacing(6);
    column->addWidget(choice);
}

}  // namespace quillory
