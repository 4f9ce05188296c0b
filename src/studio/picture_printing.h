#pragma once

#include <QString>

#include "files/atomic_file_writer.h"

class QPrinter;

namespace quillory {

class BusyState;
class StudioDocument;
struct StudioSettings;
class TurtleScreen;
class UserDialogs;

// Prints `screen`'s picture on one page of `printer` as vectors (see
// paint_picture), as large as the page's printable area allows, centred.
// Throws std::runtime_error, in Finnish, when the printer or its file does
// not take the page.
void print_picture(QPrinter& printer, const TurtleScreen& screen);

// "Tulosta…" and "Tallenna tulostuskoossa…": the picture on paper, or as a
// PNG large enough to print.
class PicturePrinting {
public:
    PicturePrinting(StudioDocument& document, StudioSettings& settings, BusyState& busy,
                    UserDialogs& dialogs, AtomicFileWriter writer);

    // "Tulosta…": asks for a printer (Qt's print dialog, set to the
    // picture's landscape page) and prints what the surface shows, reported
    // in the status line, or the failure in an error box. Does nothing while
    // the studio is busy.
    void print();

    // "Tallenna tulostuskoossa…": asks where to save (offering the export
    // folder) and writes the shown picture drawn again from its recipe as a
    // PNG at `scale` × its pixels, the same file as `quillory-render --scale`
    // writes; the status line says how far it is and then what was written,
    // a failure goes to an error box and leaves no file. Does nothing while
    // busy or when no picture of the history is shown.
    void save_print_size(int scale);

private:
    // The name offered for a print-size PNG: the export's name with the scale.
    [[nodiscard]] QString proposed_print_size_path(const QString& style, int scale) const;

    StudioDocument& document_;
    StudioSettings& settings_;
    BusyState& busy_;
    UserDialogs& dialogs_;
    AtomicFileWriter writer_;
};

}  // namespace quillory
