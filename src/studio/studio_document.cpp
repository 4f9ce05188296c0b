#include "studio_document.h"

#include <QFileInfo>

#include <utility>

#include "base/app_constants.h"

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
    PaletteSelection chosen(std::move(palette));
    if (path == filepath_ && chosen == palette_) return;
    filepath_ = path;
    palette_ = std::move(chosen);
    Q_EMIT palette_changed();
}

PaletteSelection::Toggle StudioDocument::toggle_colour(std::size_t index)
{
    const PaletteSelection::Toggle done = palette_.toggle(index);
    if (done != PaletteSelection::Toggle::LAST_KEPT) Q_EMIT palette_changed();
    return done;
}

std::size_t StudioDocument::leave_out_colours_near_background()
{
    const std::size_t left_out = palette_.leave_out_hard_to_see_on(CANVAS_BG);
    if (left_out > 0) Q_EMIT palette_changed();
    return left_out;
}

void StudioDocument::take_all_colours_back()
{
    PaletteSelection every_colour(palette_.colours());
    set_palette(std::move(every_colour));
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
    Q_EMIT picture_added();
}

void StudioDocument::add_to_history(Recipe recipe)
{
    history_.append(std::move(recipe));
    Q_EMIT history_changed();
    Q_EMIT picture_added();
}

void StudioDocument::show_history_picture(std::size_t index)
{
    history_.show(index);
    // A picture drawn with some colours left out shows them left out still;
    // one of another palette brings its own.
    set_palette(PaletteSelection::using_only(palette_.colours(), history_.recipe(index).palette));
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

void StudioDocument::set_palette(PaletteSelection palette)
{
    if (palette == palette_) return;
    palette_ = std::move(palette);
    Q_EMIT palette_changed();
}

}  // namespace quillory
