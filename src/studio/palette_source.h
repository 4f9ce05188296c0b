#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

#include "files/atomic_file_writer.h"

class QLabel;

namespace quillory {

class BusyState;
struct Photo;
class StudioDocument;
struct StudioSettings;
class UserDialogs;

// "Valitse kuva": lets the user pick a photo, makes it and its palette the
// document's current ones (the window names the photo as the document
// announces it) and shows the palette's size and a preview, whose tooltip
// shows the colours and codes of the palette in use.
class PaletteSource {
public:
    PaletteSource(StudioDocument& document, StudioSettings& settings, BusyState& busy,
                  UserDialogs& dialogs, QLabel* preview_label,
                  AtomicFileWriter writer = AtomicFileWriter());
    ~PaletteSource();

    // Asks for a file and analyses it with the studio busy; a cancelled or
    // failed choice changes nothing. Does nothing while the studio is busy.
    void choose_image();

    // Analyses the photo at `native_path` (the path's bytes as the file
    // system has them, which need not be UTF-8) as a choice through the
    // dialog does (a dropped file). Does nothing while the studio is busy.
    void open_image(const QByteArray& native_path);

    // How many colours the palette asks of a photo: palette_amount until the
    // person chooses another count.
    [[nodiscard]] int colour_count() const { return colour_count_; }
    // Takes the palette of the photo last chosen again with `count` colours,
    // from its pixels kept since (it is not decoded again), and reports its
    // size; before the first photo, the count waits for it. Nothing while the
    // studio is busy.
    void set_colour_count(int count);

    // "Kopioi paletti": the current palette's codes, one a line, to the
    // clipboard; nothing without a palette.
    void copy_palette() const;

    // "Tallenna paletti…": asks where, and saves the palette in use as a GIMP
    // palette, an Adobe swatch exchange file or CSS custom properties (by the
    // chosen filter or the name's suffix), named after its photo; reports the
    // file in the status line, or the failure in an error box, leaving no
    // file. Nothing without a palette or while the studio is busy.
    void save_palette_file();

    // Shows the photo's preview in place of whatever the label showed; keeps
    // the old one when the preview cannot be made.
    void show_image_preview(const Photo& photo);

private:
    // "Kuva ladattu. Paletissa N uniikkia väriä." for the palette now in use.
    void report_palette_size();

    StudioDocument& document_;
    StudioSettings& settings_;
    BusyState& busy_;
    UserDialogs& dialogs_;
    QLabel* preview_label_;
    AtomicFileWriter writer_;
    // The photo whose palette is in use, decoded, for another count.
    std::unique_ptr<const Photo> photo_;
    int colour_count_;
};

}  // namespace quillory
