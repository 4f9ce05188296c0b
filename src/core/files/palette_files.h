#pragma once

#include <QByteArray>
#include <QString>

#include "base/colour.h"
#include "files/atomic_file_writer.h"

namespace quillory {

// The files a palette can be saved as, for other programs to read.
enum class PaletteFormat {
    GIMP,  // GIMP palette text (.gpl), also read by Inkscape and Krita
    ASE,   // Adobe swatch exchange (.ase): big-endian binary, RGB float entries
    CSS,   // CSS custom properties (.css) in a :root rule
};

// A file to save a palette in: where, and in which format.
struct PaletteFile {
    QString path;
    PaletteFormat format = PaletteFormat::GIMP;

    friend bool operator==(const PaletteFile&, const PaletteFile&) = default;
};

// The save dialog's filters, GIMP palette first, joined by ";;" as
// QFileDialog takes them: "GIMP-paletti (*.gpl);;…".
[[nodiscard]] QString palette_file_filters();

// What a save dialog's answer means: a path whose suffix names a format
// (any case) is saved in that format as it is; any other path gets the
// suffix of `selected_filter`'s format appended (GIMP palette when the
// filter is none of palette_file_filters()).
[[nodiscard]] PaletteFile palette_file_for(const QString& chosen_path,
                                           const QString& selected_filter);

// The palette's name for a photo: its file name without the last suffix
// ("/photos/beach.jpg" → "beach"); "paletti" without a photo.
[[nodiscard]] QString palette_name_for(const QString& photo_path);

// The file name a save dialog proposes for the palette of a photo:
// "/photos/beach.jpg" → "beach.gpl".
[[nodiscard]] QString proposed_palette_file_name(const QString& photo_path,
                                                 PaletteFormat format = PaletteFormat::GIMP);

// The whole file of `palette` in `format`, colours in the palette's order.
// `name` names the palette in the GIMP palette's "Name:" line and in the CSS
// file's comment, made safe for both (line breaks and control characters
// become blanks, a CSS comment cannot be closed early); every colour is
// named by its "#rrggbb" code.
[[nodiscard]] QByteArray palette_file_bytes(const Palette& palette, PaletteFormat format,
                                            const QString& name);

// Writes palette_file_bytes to `file.path` through `writer`, replacing any
// file there. On failure no file is left behind and std::runtime_error says
// in Finnish which file failed and why ("…: levy on täynnä.").
void save_palette(const Palette& palette, const QString& name, const PaletteFile& file,
                  const AtomicFileWriter& writer = AtomicFileWriter());

}  // namespace quillory
