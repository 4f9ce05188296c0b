// Photos decoded by the core where it can, by the imaging module otherwise.
#include "photo_loading.h"

#include <optional>
#include <utility>

#include "module_table.h"
#include "photo/decode_rules.h"
#include "photo/jpeg_decoding.h"
#include "photo/photo_file.h"

namespace quillory {

Photo load_photo(const std::string& path)
{
    return decode_photo(read_photo_file(path));
}

Photo decode_photo(std::vector<unsigned char> file, const DecodeLimits& limits)
{
    // Most photos never need libvips loaded: see decode_common_jpeg.
    if (photo_format(file) == PhotoFormat::JPEG) {
        const JpegEnding ending = end_with_end_marker(file);
        if (std::optional<Photo> photo = decode_common_jpeg(file, limits, ending))
            return std::move(*photo);
    }
    Photo photo;
    call_module<PhotoError>(&photo_module, &PhotoModule::decode_photo, file, limits, photo);
    return photo;
}

}  // namespace quillory
