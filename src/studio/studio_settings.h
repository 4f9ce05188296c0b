#pragma once

#include <QString>

#include <map>
#include <string_view>

#include "drawing/art_styles.h"
#include "observable.h"
#include "qt_text.h"

namespace quillory {

// Each style's parameter setting, one per row of the style table, at the
// row's default.
using StyleParameters = std::map<std::string_view, ObservableText>;
[[nodiscard]] inline StyleParameters parameters_at_defaults()
{
    StyleParameters parameters;
    for (const ArtStyle& style : art_styles()) {
        parameters.try_emplace(style.name, to_qstring(style.default_parameter));
    }
    return parameters;
}

// The settings the widgets show and edit, with their start values.
struct StudioSettings {
    ObservableText status_var{QStringLiteral("Lataa kuva ja valitse taidetyyli.")};
    ObservableText art_var{to_qstring(art_styles().front().name)};
    // Each style keeps its own parameter while another one is selected.
    StyleParameters parameters = parameters_at_defaults();
    ObservableText& dot_var = parameters.at(DOT_ART);
    ObservableText& size_var = parameters.at(RANDOM_WALK_ART);
    ObservableText& circle_var = parameters.at(CIRCLE_ART);
    ObservableFlag autosave_var{true};

    // The style art_var selects: its row, or for any other text the last
    // row, as the window has always drawn "any other" style.
    [[nodiscard]] const ArtStyle& selected_style() const
    {
        const ArtStyle* style = find_style(art_var.get().toStdString());
        return style != nullptr ? *style : art_styles().back();
    }

    // The setting that holds `style`'s parameter.
    [[nodiscard]] ObservableText& parameter_var(const ArtStyle& style)
    {
        return parameters.at(style.name);
    }
};

}  // namespace quillory
