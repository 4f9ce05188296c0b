#pragma once

#include <QObject>

namespace quillory {

class PaletteSource;
class StudioDocument;
struct StudioSettings;
class StudioWindow;

// The palette in the person's hands: the strip under the preview shows the
// document's palette, and its clicks, keys and menu leave colours out, take
// them back and choose how many colours the photo gives, each reported in
// the status line.
class PaletteChoices : public QObject {
    Q_OBJECT
public:
    PaletteChoices(StudioWindow& window, StudioDocument& document, PaletteSource& source,
                   StudioSettings& settings);

private:
    void show_palette();
    void toggle_colour(int index);
    void leave_out_colours_near_background();
    void take_all_colours_back();
    // Asks the photo for the count `steps` places up or down the menu's list.
    void step_colour_count(int steps);
    void show_colour_count();
    // "Käytössä N/M väriä." of the palette now in use.
    [[nodiscard]] QString colours_in_use() const;

    StudioWindow& window_;
    StudioDocument& document_;
    PaletteSource& source_;
    StudioSettings& settings_;
};

}  // namespace quillory
