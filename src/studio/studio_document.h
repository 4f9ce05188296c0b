#pragma once

#include <QObject>
#include <QString>

#include <cstddef>
#include <memory>
#include <optional>

#include "base/colour.h"
#include "drawing/turtle_screen.h"
#include "palette/palette_selection.h"
#include "picture_history.h"
#include "recipe/recipe.h"

namespace quillory {

// What the studio holds for the whole run: the palette in use and the image
// it came from, the drawing surface, and the pictures drawn since the start,
// which say what the surface shows and whether an export saved it. The only
// writer of that state: each setter does nothing when nothing changes and
// otherwise announces the change, so that the window and the actions follow
// it without polling. It holds no widget: the window shows the surface.
class StudioDocument : public QObject {
    Q_OBJECT
public:
    StudioDocument();
    ~StudioDocument() override;

    // The image whose palette is in use; empty before the first choice.
    [[nodiscard]] const QString& filepath() const { return filepath_; }
    // That image's file name, suffix included; empty before the first choice.
    [[nodiscard]] QString image_name() const;
    // The palette in use, the colours drawings take; empty before the first choice.
    [[nodiscard]] Palette rgb_colors() const { return palette_.colours_in_use(); }
    // The whole palette, those colours left out included, and which are in use.
    [[nodiscard]] const PaletteSelection& palette() const { return palette_; }
    // Whether an image has been chosen: both a path and a palette.
    [[nodiscard]] bool has_image() const
    {
        return !filepath_.isEmpty() && palette_.count_in_use() > 0;
    }
    // Makes `palette`, taken from the image at `path`, the one in use, every
    // colour of it; the two are only ever written together, and a change of
    // either is announced.
    void set_image(const QString& path, Palette palette);

    // Leaves colour `index` of palette() out of the drawings, or takes it
    // back; the last colour in use stays. A change is announced.
    PaletteSelection::Toggle toggle_colour(std::size_t index);
    // Leaves out the colours in use that are hard to see on the canvas's
    // background (the first stays if it would leave none); returns how many.
    std::size_t leave_out_colours_near_background();
    // Takes every colour of the palette back into use.
    void take_all_colours_back();

    // The current drawing surface, or nullptr before the first one.
    [[nodiscard]] TurtleScreen* turtle_screen() const { return turtle_screen_.get(); }
    // Makes `screen` (empty) the drawing surface and announces it; the
    // previous surface is destroyed once its view has let go of it, and the
    // surface shows no picture of the history.
    void replace_surface(std::unique_ptr<TurtleScreen> screen);

    // How the surface's picture was drawn: the history's shown picture;
    // nothing while the surface is empty or after a drawing that failed.
    [[nodiscard]] std::optional<Recipe> recipe() const;
    // The surface shows a new picture, complete, that `recipe` draws again:
    // it joins the history at its end, and its palette is the one in use
    // (the palette a drawing started with, or the one a picture from
    // elsewhere brings).
    void finish_drawing(Recipe recipe);
    // A picture drawn away from the surface (a variation) joins the history
    // at its end; the surface and the palette in use stay as they are.
    void add_to_history(Recipe recipe);

    // The pictures drawn since the start, and which of them the surface shows.
    [[nodiscard]] const PictureHistory& history() const { return history_; }
    // The surface shows picture `index` (below history().size()) drawn
    // again: its palette is the one in use (the image's path stays that of
    // the photo last chosen).
    void show_history_picture(std::size_t index);

    // Whether the surface shows a picture of the history that no export has
    // saved; a surface without one (empty, or a drawing that failed) has
    // nothing to save.
    [[nodiscard]] bool picture_unsaved() const;
    // An export has written the surface's picture.
    void mark_saved();

Q_SIGNALS:
    // The palette in use or the image it came from changed.
    void palette_changed();
    // `screen` is the drawing surface now, in place of the previous one,
    // which lives until the handlers return.
    void surface_changed(TurtleScreen& screen);
    // A picture joined the history, the surface shows another one of it or
    // none, or the shown one was saved: the recipe and whether the picture
    // is unsaved may have changed.
    void history_changed();
    // A picture joined the history at its end (history().size() - 1); the
    // oldest may have gone to make room.
    void picture_added();

private:
    void set_palette(PaletteSelection palette);

    QString filepath_;
    PaletteSelection palette_;
    std::unique_ptr<TurtleScreen> turtle_screen_;
    PictureHistory history_;
};

}  // namespace quillory
