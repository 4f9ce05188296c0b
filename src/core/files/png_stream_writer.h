#pragma once

#include <QByteArray>
#include <QImage>

#include <cstddef>
#include <cstdint>

#include "files/image_notes.h"

namespace quillory {

// Rows of a picture deflated on their own, ready to be joined with the
// pieces above and below them into one PNG.
struct DeflatedRows {
    QByteArray bytes;         // raw deflate blocks, none final, ending on a byte boundary
    std::uint32_t adler = 1;  // Adler-32 of the rows as the PNG holds them
    std::size_t length = 0;   // how many bytes the rows are, uncompressed
};

// Writes a PNG file (8-bit RGB, the recipe in a tEXt chunk named
// quillory-recipe, the resolution in pHYs) a piece of rows at a time, so that
// a print-size picture never needs its whole raster in memory: only the
// pieces being drawn and the compressed bytes so far. Rows are filtered Up
// (a piece's first unfiltered) and deflated at zlib's fastest level: a
// drawing's rows are mostly alike to the ones above, so this is both the
// quickest and the smallest of the plain choices. Each piece is deflated on
// its own (deflate_rows), so that several can be
// compressed at once on other threads, and the pieces are joined into one
// zlib stream: each ends on a byte boundary, and their checksums are combined.
class PngStreamWriter {
public:
    // Starts a width × height picture.
    PngStreamWriter(int width, int height, const ImageNotes& notes);

    // The rows of `band` (RGB32) deflated as a piece of its own; safe to call
    // on several threads at once. Throws std::runtime_error when zlib cannot
    // start, std::bad_alloc when memory runs out.
    [[nodiscard]] static DeflatedRows deflate_rows(const QImage& band);

    // Adds a piece from deflate_rows below the rows so far.
    void add_deflated_rows(const DeflatedRows& rows);

    // Adds the rows of `band` (RGB32, the picture's width) below those so far.
    void add_rows(const QImage& band);

    // The whole file, once every row has been added.
    [[nodiscard]] QByteArray finish();

private:
    void add_chunk(const char* type, const QByteArray& data);
    void add_picture_data(const char* bytes, qsizetype size);

    QByteArray file_;
    QByteArray picture_data_;  // compressed bytes not yet in an IDAT chunk
    std::uint32_t adler_ = 1;  // of all rows so far
};

}  // namespace quillory
