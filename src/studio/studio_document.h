#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstddef>
#include <optional>

#include "base/colour.h"
#include "picture_history.h"
#include "recipe/recipe.h"
#include "turtle_canvas.h"

namespace quillory {

// What the studio holds for the whole run: the palette in use and the image
// it came from, the drawing surface and how its picture was drawn, and the
// pictures drawn since the start. The only
// writer of that state: each setter does nothing when nothing changes and
// otherwise announces the change, so that the window and the actions follow
// it without polling.
class StudioDocument : public QObject {
    Q_OBJECT
public:
    StudioDocument();
    ~StudioDocument() override;

    // The image whose palette is in use; empty before the first choice.
    [[nodiscard]] const QString& filepath() const { return filepath_; }
    // The palette in use; empty before the first choice.
    [[nodiscard]] const Palette& rgb_colors() const { return rgb_colors_; }
    // Whether an image has been chosen: both a path and a palette.
    [[nodiscard]] bool has_image() const { return !filepath_.isEmpty() && !rgb_colors_.empty(); }
    // Makes `palette`, taken from the image at `path`, the one in use; the
    // two are only ever written together.
    void set_image(const QString& path, Palette palette);

    // The current drawing surface, or nullptr before the first one.
    [[nodiscard]] TurtleCanvas* turtle_canvas() const { return turtle_canvas_; }
    // Makes `canvas` (owned by its parent widget, empty) the drawing surface.
    // The previous surface leaves the window at once and is destroyed once
    // the event loop runs (see retire_widget); with it go its picture's
    // recipe and the question whether it was saved.
    void set_turtle_canvas(TurtleCanvas* canvas);

    // How the surface's picture was drawn; nothing while the surface is
    // empty or after a drawing that failed.
    [[nodiscard]] const std::optional<Recipe>& recipe() const { return recipe_; }
    // A drawing starts on the surface: from now on it shows a picture that
    // no export has saved.
    void begin_drawing();
    // The surface shows a new picture, complete, that `recipe` draws again:
    // it joins the history at its end, and its palette is the one in use
    // (the palette a drawing started with, or the one a picture from
    // elsewhere brings).
    void finish_drawing(Recipe recipe);

    // The pictures drawn since the start, and which of them the surface shows.
    [[nodiscard]] const PictureHistory& history() const { return history_; }
    // The surface shows picture `index` (below history().size()) drawn
    // again: its recipe and its palette are the ones in use (the image's path
    // stays that of the photo last chosen), and it counts as saved when an
    // export saved it before.
    void show_history_picture(std::size_t index);

    // Whether the surface shows a drawing that no export has saved since.
    [[nodiscard]] bool picture_unsaved() const { return picture_unsaved_; }
    // An export has written the surface's picture.
    void mark_saved();

Q_SIGNALS:
    // The palette in use or the image it came from changed.
    void palette_changed();
    // `canvas` is the drawing surface now, in place of the previous one.
    void surface_changed(TurtleCanvas* canvas);
    // The recipe of the surface's picture changed (or went with the picture).
    void recipe_changed();
    void picture_unsaved_changed(bool unsaved);
    // A picture joined the history, or the surface shows another one of it
    // or none.
    void history_changed();

private:
    void set_rgb_colors(Palette palette);
    void set_recipe(std::optional<Recipe> recipe);
    void set_picture_unsaved(bool unsaved);

    QString filepath_;
    Palette rgb_colors_;
    QPointer<TurtleCanvas> turtle_canvas_;
    std::optional<Recipe> recipe_;
    bool picture_unsaved_ = false;
    PictureHistory history_;
};

}  // namespace quillory
