#pragma once

#include <QByteArray>
#include <QImage>

#include <span>
#include <string>
#include <vector>

#include "image_notes.h"
#include "photo.h"

namespace quillory {

// The photo decoding and image encoding that need libvips live in a module
// of their own (libquillory_imaging.so), loaded when a photo or a save first
// needs them: libvips and the some 80 libraries under it take longer to load
// than the whole window takes to appear. The program calls the functions of
// imaging.h; the loader (imaging_loader.cpp) reaches the module through this
// table, which the module (module_entry.cpp) fills.
//
// The module hands over this table. Each entry returns false with a
// description in `error` where the function it stands for would throw.
struct ImagingModule {
    bool (*decode_photo)(std::vector<unsigned char>& file, const DecodeLimits& limits, Photo& photo,
                         std::string& error);
    bool (*make_preview)(const Photo& photo, QSize size, QImage& preview, std::string& error);
    bool (*encode_png)(const QImage& image, const ImageNotes& notes, QByteArray& bytes,
                       std::string& error);
    bool (*encode_jpeg)(const QImage& image, int quality, const ImageNotes& notes,
                        QByteArray& bytes, std::string& error);
};

inline constexpr const char* IMAGING_MODULE_FILE = "libquillory_imaging.so";
inline constexpr const char* IMAGING_MODULE_ENTRY = "quillory_imaging_module";
using ImagingModuleEntry = const ImagingModule* (*)();

// The module's table, loaded on first use. Throws std::runtime_error when the
// module cannot be loaded. The loader's; tests call it to hold the JPEG
// decoders side by side.
[[nodiscard]] const ImagingModule& imaging_module();

}  // namespace quillory
