/*
 * Inflates a zlib stream in a single call into a buffer sized up front to the limit, then trims it
 * to what came out.
 */
#include "files/zlib_inflation.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace quillory {

std::optional<std::string> inflated_start(std::string_view compressed, std::size_t max_bytes)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return std::nullopt;
    constexpr std::size_t MAX_CHUNK = std::numeric_limits<uInt>::max();
    std::string text(max_bytes, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(std::min(compressed.size(), MAX_CHUNK));
    stream.next_out = reinterpret_cast<Bytef*>(text.data());
    stream.avail_out = static_cast<uInt>(std::min(text.size(), MAX_CHUNK));
    const int status = inflate(&stream, Z_FINISH);
    const std::size_t produced = stream.total_out;
    inflateEnd(&stream);
    // A full buffer counts as success even without the stream's end: with a limit of 100, 100
    // bytes are kept, but 60 bytes and no end give nothing.
    if (status != Z_STREAM_END && produced < max_bytes) return std::nullopt;
    text.resize(produced);
    return text;
}

}  // namespace quillory
