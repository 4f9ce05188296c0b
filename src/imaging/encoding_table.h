#pragma once

#include <QByteArray>
#include <QImage>

#include <string>
#include <string_view>

namespace quillory {

// What the module writes beside a picture's pixels. The program makes the
// recipe's XMP packet itself (files/recipe_embedding.h), so that the module
// needs nothing of quillory_core.
struct EncodingNotes {
    double dots_per_inch = 72.0;
    std::string_view png_recipe;  // a PNG's recipe text chunk: one line of recipe JSON, or nothing
    std::string_view xmp_packet;  // a JPEG's XMP packet holding the recipe, or nothing
};

// The imaging module's table for saving pictures, the half of its work that
// takes Qt's images (module_table.h says why there is a module). Each entry
// returns false with a description in `error` where the function it stands
// for would throw.
struct EncodingModule {
    bool (*encode_png)(const QImage& image, const EncodingNotes& notes, QByteArray& bytes,
                       std::string& error);
    bool (*encode_jpeg)(const QImage& image, int quality, const EncodingNotes& notes,
                        QByteArray& bytes, std::string& error);
};

// The module's encoding table, loaded on first use. Throws std::runtime_error
// when it cannot be loaded.
[[nodiscard]] const EncodingModule& encoding_module();

}  // namespace quillory
