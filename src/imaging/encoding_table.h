#pragma once

#include <QByteArray>
#include <QImage>

#include <string>

#include "files/image_notes.h"

namespace quillory {

// The imaging module's table for saving pictures, the half of its work that
// takes Qt's images (module_table.h says why there is a module). Each entry
// returns false with a description in `error` where the function it stands
// for would throw.
struct EncodingModule {
    bool (*encode_png)(const QImage& image, const ImageNotes& notes, QByteArray& bytes,
                       std::string& error);
    bool (*encode_jpeg)(const QImage& image, int quality, const ImageNotes& notes,
                        QByteArray& bytes, std::string& error);
};

// The module's encoding table, loaded on first use. Throws std::runtime_error
// when it cannot be loaded.
[[nodiscard]] const EncodingModule& encoding_module();

}  // namespace quillory
