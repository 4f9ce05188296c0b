// libFuzzer target over the photo path: whatever bytes arrive as a file,
// decoding, the palette and the preview must end in a palette or a
// PhotoError, never in a crash, a hang or a sanitizer report.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "palette.h"
#include "photo.h"

namespace {

const std::string& scratch_file()
{
    static const std::string path =
        "/dev/shm/quillory-fuzz-" + std::to_string(::getpid()) + ".img";
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(scratch_file().c_str(), "wb");
    if (file == nullptr) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    try {
        const quillory::Photo photo = quillory::load_photo(scratch_file());
        (void)quillory::extract_palette(photo);
        (void)quillory::make_preview(photo);
    } catch (const quillory::PhotoError&) {
        // The one expected way to refuse a file.
    }
    return 0;
}
