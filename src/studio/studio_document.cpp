#include "studio_document.h"

#include <QFileInfo>

#include <utility>

namespace quillory {

StudioDocument::StudioDocument() = default;

StudioDocument::~StudioDocument() = default;

QString StudioDocument::image_name() const
{
    return QFileInfo(filepath_).fileName();
}

void StudioDocument::set_image(const QString& path, Palette palette)
{
    // The same photo chosen again after it changed on disk brings another
    // palette; another photo may bring the same one.
    if (path == filepath_ && palette == rgb_colors_) return;
    filepath_ = path;
    rgb_colors_ = std::move(palette);
    Q_EMIT palette_changed();
}

void StudioDocument::replace_surface(std::unique_ptr<TurtleScreen> screen)
{
    const std::unique_ptr<TurtleScreen> previous = std::exchange(turtle_screen_, std::move(screen));
    // What stands on the new surface is no picture of the history: a step
    // back from it shows the newest one.
    if (history_.shown()) {
        history_.show_none();
        Q_EMIT history_changed();
    }
    Q_EMIT surface_changed(*turtle_screen_);
}

std::optional<Recipe> StudioDocument::recipe() const
{
    const std::optional<std::size_t> shown = history_.shown();
    if (!shown) return std::nullopt;
    return history_.recipe(*shown);
}

void StudioDocument::finish_drawing(Recipe recipe)
{
    history_.add(std::move(recipe));
    show_history_picture(history_.size() - 1);
}

void StudioDocument::show_history_picture(std::size_t index)
{
    history_.show(index);
    set_rgb_colors(history_.recipe(index).palette);
    Q_EMIT history_changed();
}

bool StudioDocument::picture_unsaved() const
{
    const std::optional<std::size_t> shown = history_.shown();
    return shown && !history_.saved(*shown);
}

void StudioDocument::mark_saved()
{
    if (!picture_unsaved()) return;
    history_.mark_shown_saved();
    Q_EMIT history_changed();
}

void StudioDocument::set_rgb_colors(Palette palette)
{
    if (palette == rgb_colors_) return;
    rgb_colors_ = std::move(palette);
    Q_EMIT palette_changed();
}

}  // namespace quillory
