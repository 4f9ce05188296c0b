#pragma once

#include <QPointer>
#include <QString>

#include <optional>
#include <string_view>

#include "art_styles.h"
#include "colour.h"
#include "observable.h"
#include "qt_text.h"
#include "recipe.h"
#include "turtle_canvas.h"

namespace quillory {

// The start value of a style's parameter, from the table of styles.
[[nodiscard]] inline QString default_parameter(std::string_view style_name)
{
    return to_qstring(art_style_for(style_name).default_parameter);
}

// The settings the widgets show and edit, with their start values.
struct StudioSettings {
    ObservableText image_var{QStringLiteral("Valitse kuva väripaletin lähteeksi")};
    ObservableText status_var{QStringLiteral("Lataa kuva ja valitse taidetyyli.")};
    ObservableText art_var{to_qstring(art_styles().front().name)};
    // Each style keeps its own parameter while another one is selected.
    ObservableText dot_var{default_parameter(DOT_ART)};
    ObservableText size_var{default_parameter(RANDOM_WALK_ART)};
    ObservableText circle_var{default_parameter(CIRCLE_ART)};
    ObservableFlag autosave_var{true};

    // The setting that holds `style`'s parameter.
    [[nodiscard]] ObservableText& parameter_var(const ArtStyle& style)
    {
        if (style.name == DOT_ART) return dot_var;
        if (style.name == RANDOM_WALK_ART) return size_var;
        return circle_var;
    }
};

// What the studio holds for the whole run.
struct StudioState {
    // The image whose palette is in use; written together with rgb_colors.
    QString filepath;
    Palette rgb_colors;
    // The current drawing surface; its turtle screen is turtle_canvas->screen().
    QPointer<TurtleCanvas> turtle_canvas;
    // How the surface's picture was drawn; nothing while it is empty.
    std::optional<Recipe> recipe;
    // Whether the surface shows a drawing that no export has saved since.
    bool picture_unsaved = false;

    [[nodiscard]] bool has_image() const { return !filepath.isEmpty() && !rgb_colors.empty(); }
};

}  // namespace quillory
