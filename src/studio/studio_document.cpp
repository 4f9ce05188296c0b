#include "studio_document.h"

#include <utility>

#include "retired_widget.h"

namespace quillory {

StudioDocument::StudioDocument() = default;

StudioDocument::~StudioDocument() = default;

void StudioDocument::set_image(const QString& path, Palette palette)
{
    if (path == filepath_ && palette == rgb_colors_) return;
    filepath_ = path;
    rgb_colors_ = std::move(palette);
    Q_EMIT palette_changed();
}

void StudioDocument::set_turtle_canvas(TurtleCanvas* canvas)
{
    if (canvas == turtle_canvas_) return;
    retire_widget(turtle_canvas_);
    turtle_canvas_ = canvas;
    set_recipe(std::nullopt);
    set_picture_unsaved(false);
    if (history_.shown()) {
        history_.show_none();
        Q_EMIT history_changed();
    }
    Q_EMIT surface_changed(canvas);
}

void StudioDocument::begin_drawing()
{
    set_picture_unsaved(true);
}

void StudioDocument::finish_drawing(Recipe recipe)
{
    history_.add(std::move(recipe));
    show_history_picture(history_.size() - 1);
}

void StudioDocument::show_history_picture(std::size_t index)
{
    history_.show(index);
    const Recipe& shown = history_.recipe(index);
    set_recipe(shown);
    set_rgb_colors(shown.palette);
    set_picture_unsaved(!history_.saved(index));
    Q_EMIT history_changed();
}

void StudioDocument::mark_saved()
{
    history_.mark_shown_saved();
    set_picture_unsaved(false);
}

void StudioDocument::set_rgb_colors(Palette palette)
{
    if (palette == rgb_colors_) return;
    rgb_colors_ = std::move(palette);
    Q_EMIT palette_changed();
}

void StudioDocument::set_recipe(std::optional<Recipe> recipe)
{
    if (recipe == recipe_) return;
    recipe_ = std::move(recipe);
    Q_EMIT recipe_changed();
}

void StudioDocument::set_picture_unsaved(bool unsaved)
{
    if (unsaved == picture_unsaved_) return;
    picture_unsaved_ = unsaved;
    Q_EMIT picture_unsaved_changed(unsaved);
}

}  // namespace quillory
