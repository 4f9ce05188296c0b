#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>

#include <vector>

#include "recipe/recipe.h"

namespace quillory {

// A picture in the export folder: the one file of its set the gallery reads
// it from, and when that file was written.
struct ExportedPictureFile {
    QString path;
    QDateTime saved;
};

// The pictures in `folder`, newest first, one for each name that files of
// the kinds the program writes (.png, .jpg, .ps, .svg, .pdf) share: the PNG
// where there is one, else the JPEG, the PostScript, the SVG or the PDF.
// Hidden files (a save's temporaries) are left out. Reads no file, so that a
// folder of thousands lists at once; whether a file holds a recipe is only
// known when it is loaded. Empty when the folder is missing.
[[nodiscard]] std::vector<ExportedPictureFile> exported_picture_files(const QString& folder);

// An exported picture read back: its recipe and a thumbnail.
struct ExportedPicture {
    Recipe recipe;
    QImage thumbnail;
};

// Reads the file at `path` through the bounded file reader, its recipe, and
// a thumbnail `width` pixels wide: from a PNG's own pixels where that is
// faster than drawing the recipe again (a random walk), else redrawn. Throws
// PhotoError when the file cannot be read, RecipeError when it holds no
// usable recipe.
[[nodiscard]] ExportedPicture load_exported_picture(const QString& path, int width);

}  // namespace quillory
