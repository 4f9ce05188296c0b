#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "photo/photo.h"
#include "photo/pixel_image.h"

namespace quillory {

// The photo decoding, previews and image encoding that need libvips live in
// a module of their own (libquillory_imaging.so), loaded when a photo or a
// save first needs them: libvips and the some 80 libraries under it take
// longer to load than the whole window takes to appear. The program calls
// the functions of imaging.h (photo_loading.h for photos alone); they reach
// the module through two tables, which the module (module_entry.cpp) fills:
// this one for photos, which needs no Qt, so that a program that only reads
// photos links none, and encoding_table.h's for saving pictures.
//
// Each entry returns false with a description in `error` where the function
// it stands for would throw.
struct PhotoModule {
    bool (*decode_photo)(std::vector<unsigned char>& file, const DecodeLimits& limits, Photo& photo,
                         std::string& error);
    // `size` is the preview's in pixels.
    bool (*make_preview)(const Photo& photo, ImageSize size, PixelImage& preview,
                         std::string& error);
};

inline constexpr const char* IMAGING_MODULE_FILE = "libquillory_imaging.so";
// The module's exported functions that hand over its tables.
inline constexpr const char* PHOTO_MODULE_ENTRY = "quillory_photo_module";
inline constexpr const char* ENCODING_MODULE_ENTRY = "quillory_encoding_module";

// The module's function `entry` (one of the names above), the module loaded
// on first use. Throws std::runtime_error when the module cannot be loaded
// or lacks the function.
[[nodiscard]] void* imaging_module_entry(const char* entry);

// The table the module's function `entry` hands over, asked for once: each
// Table type has one entry.
template <typename Table>
[[nodiscard]] const Table& module_table(const char* entry)
{
    using Entry = const Table* (*)();
    static const Table* const table = reinterpret_cast<Entry>(imaging_module_entry(entry))();
    return *table;
}

// The module's photo table, loaded on first use. Throws std::runtime_error
// when it cannot be loaded. Tests call it to hold the JPEG decoders side by
// side.
[[nodiscard]] const PhotoModule& photo_module();

// Calls `entry` of the table `table()` gives with `arguments` and an error
// text, and throws `Failure` with that text when it reports one, or when the
// module cannot be loaded.
template <typename Failure, typename Table, typename Entry, typename... Arguments>
void call_module(const Table& (*table)(), Entry Table::*entry, Arguments&&... arguments)
{
    const Table* loaded = nullptr;
    try {
        loaded = &table();
    } catch (const std::runtime_error& missing) {
        throw Failure(missing.what());
    }
    std::string error;
    if (!(loaded->*entry)(std::forward<Arguments>(arguments)..., error)) throw Failure(error);
}

}  // namespace quillory
