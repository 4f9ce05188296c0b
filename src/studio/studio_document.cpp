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
    Q_EMIT surface_changed(canvas);
}

void StudioDocument::begin_drawing()
{
    set_picture_unsaved(true);
}

void StudioDocument::finish_drawing(Recipe recipe)
{
    set_recipe(std::move(recipe));
}

void StudioDocument::mark_saved()
{
    set_picture_unsaved(false);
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
