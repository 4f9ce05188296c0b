// libFuzzer target over the photo path: whatever bytes arrive as a file,
// decoding, the palette and the preview must end in a palette or a
// PhotoError, never in a crash, a hang or a sanitizer report.

#include <cstdint>
#include <vector>

#include "imaging.h"
#include "palette/palette.h"

namespace {

// Far below the program's own limits, so that every input decodes in
// milliseconds and the fuzzer tries thousands of them, not a few.
constexpr quillory::DecodeLimits FUZZ_LIMITS{
    .max_pixels = 4'000'000,
    .max_held_bytes = 64ULL << 20,
    .max_inflated_bytes = 64ULL << 20,
    .max_scanned_blocks = 2'000'000,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const quillory::Photo photo =
            quillory::decode_photo(std::vector<unsigned char>(data, data + size), FUZZ_LIMITS);
        (void)quillory::extract_palette(photo);
        (void)quillory::make_preview(photo);
    } catch (const quillory::PhotoError&) {
        // The one expected way to refuse a file.
    }
    return 0;
}
