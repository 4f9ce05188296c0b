#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <string>

#include "files/atomic_file_writer.h"

namespace quillory {

class BusyState;
class StudioDocument;
struct StudioSettings;
class TurtleScreen;
class UserDialogs;

// The three files one export wrote, as full paths.
struct ExportedFiles {
    QString png;
    QString jpg;
    QString ps;
};

// Saves what the drawing surface shows as PNG, JPEG and PostScript files in
// the export folder, named after the selected style and the local time.
class CanvasExport {
public:
    CanvasExport(StudioDocument& document, StudioSettings& settings, BusyState& busy,
                 UserDialogs& dialogs, AtomicFileWriter writer);

    // "QuilloryExports" in the user's home folder (HOME when it is an absolute
    // path, else the account's). Throws std::runtime_error when there is none.
    [[nodiscard]] static QString get_output_dir();

    // Writes the .ps, .png and .jpg files as one set and returns their paths;
    // the picture then counts as saved. A base name already taken by any entry
    // (a dangling symbolic link too), or by another window's export at the same
    // moment, gets "-2", "-3", … so that no export replaces or writes through
    // one. Throws std::runtime_error with a description; then none of the
    // three files remains.
    ExportedFiles export_art();

    // "Tallenna Uudelleen": exports with the studio busy and reports the file
    // names in the status line, or the failure in an error box. Does nothing
    // while the studio is busy. Returns whether the files were written.
    bool save_current_art();

    // "Tallenna SVG ja PDF": writes the picture as .svg and .pdf files in the
    // export folder, named as an export is, and reports them in the status
    // line, or the failure in an error box. Does nothing while the studio is busy.
    void save_vector_art();

    // The whole picture at the surface's full size (times the screen's pixel
    // ratio), as the exported PNG and JPEG hold it and "Kopioi kuva" copies it.
    [[nodiscard]] QImage current_picture() const;

    // "Kopioi kuva": the current picture to the clipboard.
    void copy_picture() const;

    // Removes the hidden temporary files that a save killed midway (the
    // program ended by force) left in the export folder.
    static void remove_stale_temporaries();

    // "Avaa vientikansio": shows the export folder, created when missing, in
    // the desktop's file manager; when none takes it, an error box says so and
    // gives the folder's path.
    void open_export_folder();

private:
    // The current drawing surface; throws when there is none.
    [[nodiscard]] TurtleScreen& current_screen() const;
    // The path of the files, without their endings, named after the style and the time.
    [[nodiscard]] QString base_path(const QString& folder) const;
    // The export folder, created when missing, and the base path in it.
    [[nodiscard]] QString prepare_base_path() const;
    // The recipe line of the picture on the surface, or nothing.
    [[nodiscard]] std::string recipe_line() const;

    StudioDocument& document_;
    StudioSettings& settings_;
    BusyState& busy_;
    UserDialogs& dialogs_;
    AtomicFileWriter writer_;
    // Ends, when the export goes, the reports of a file manager's start.
    QObject lifetime_;
};

}  // namespace quillory
