#pragma once

#include <QPointer>
#include <QString>

#include "colour.h"
#include "observable.h"
#include "turtle_canvas.h"

namespace quillory {

// The settings the widgets show and edit, with their start values.
struct StudioSettings {
    ObservableText image_var{QStringLiteral("Valitse kuva väripaletin lähteeksi")};
    ObservableText status_var{QStringLiteral("Lataa kuva ja valitse taidetyyli.")};
    ObservableText art_var{QStringLiteral("Dot Art")};
    ObservableText dot_var{QStringLiteral("100")};
    ObservableText size_var{QStringLiteral("A3")};
    ObservableText circle_var{QStringLiteral("7")};
    ObservableFlag autosave_var{true};
};

// What the studio holds for the whole run.
struct StudioState {
    // The image whose palette is in use; written together with rgb_colors.
    QString filepath;
    Palette rgb_colors;
    // The current drawing surface; its turtle screen is turtle_canvas->screen().
    QPointer<TurtleCanvas> turtle_canvas;

    [[nodiscard]] bool has_image() const { return !filepath.isEmpty() && !rgb_colors.empty(); }
};

}  // namespace quillory
