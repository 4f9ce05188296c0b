#pragma once

#include <QByteArray>
#include <QImage>

#include <memory>

#include "files/image_notes.h"

namespace quillory {

// Writes a PNG file (8-bit RGB, the recipe in a tEXt chunk named
// quillory-recipe, the resolution in pHYs) a band of rows at a time, so that
// a print-size picture never needs its whole raster in memory: only one band
// and the compressed bytes so far. Rows are unfiltered and deflated at level
// 3, as the exports are (see encode_png_with_vips).
class PngStreamWriter {
public:
    // Starts a width × height picture; throws std::runtime_error when zlib
    // cannot start.
    PngStreamWriter(int width, int height, const ImageNotes& notes);
    ~PngStreamWriter();
    PngStreamWriter(const PngStreamWriter&) = delete;
    PngStreamWriter& operator=(const PngStreamWriter&) = delete;

    // Adds the rows of `band` (RGB32, the picture's width) below those so far.
    void add_rows(const QImage& band);

    // The whole file, once every row has been added.
    [[nodiscard]] QByteArray finish();

private:
    struct Deflater;
    void add_chunk(const char* type, const QByteArray& data);
    void deflate_into_chunks(int flush);

    std::unique_ptr<Deflater> deflater_;
    QByteArray file_;
    QByteArray row_;
};

}  // namespace quillory
