#include "files/png_text.h"

#include <QString>

#include <stdexcept>

#include "base/byte_reading.h"
#include "files/zlib_inflation.h"

namespace quillory {
namespace {

constexpr std::string_view PNG_SIGNATURE = "\x89PNG\r\n\x1a\n";

// Length, type and CRC around each chunk's data.
constexpr std::size_t CHUNK_OVERHEAD = 12;
constexpr std::size_t CRC_BYTES = 4;

[[noreturn]] void too_long()
{
    throw std::length_error("text chunk too long");
}

std::string checked(std::string text, std::size_t max_bytes)
{
    if (text.size() > max_bytes) too_long();
    return text;
}

// The zlib stream `compressed` inflated, or nothing when it is damaged;
// stops with std::length_error as soon as it would pass `max_bytes`.
std::optional<std::string> inflated(std::string_view compressed, std::size_t max_bytes)
{
    std::optional<std::string> text = inflated_start(compressed, max_bytes + 1);
    if (text && text->size() > max_bytes) too_long();
    return text;
}

// The next field of `data` up to a zero byte, taken off `data`; nothing
// when there is no zero byte.
std::optional<std::string_view> take_field(std::string_view& data)
{
    const std::size_t end = data.find('\0');
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view field = data.substr(0, end);
    data.remove_prefix(end + 1);
    return field;
}

std::string utf8_of_latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()))
        .toUtf8()
        .toStdString();
}

// The text of one chunk whose name is already read off `data`; nothing
// when the chunk is damaged.
std::optional<std::string> chunk_text(std::string_view type, std::string_view data,
                                      std::size_t max_bytes)
{
    if (type == "tEXt") return checked(utf8_of_latin1(data), max_bytes);
    if (type == "zTXt") {
        if (data.empty() || data[0] != 0) return std::nullopt;  // deflate is the only method
        const auto text = inflated(data.substr(1), max_bytes);
        return text ? std::optional(checked(utf8_of_latin1(*text), max_bytes)) : std::nullopt;
    }
    // iTXt: compressed flag, method, language and translated key, then UTF-8.
    if (data.size() < 2) return std::nullopt;
    const bool compressed = data[0] != 0;
    data.remove_prefix(2);
    if (!take_field(data) || !take_field(data)) return std::nullopt;
    if (!compressed) return checked(std::string(data), max_bytes);
    return inflated(data, max_bytes);
}

}  // namespace

std::optional<std::string> png_text(std::span<const unsigned char> file, std::string_view key,
                                    std::size_t max_bytes)
{
    ByteReader reader(file);
    if (reader.text(PNG_SIGNATURE.size()) != PNG_SIGNATURE) return std::nullopt;
    while (reader.remaining() >= CHUNK_OVERHEAD) {
        const std::uint32_t length = reader.u32_be().value_or(0);
        const std::string_view type = reader.text(4).value_or("");
        std::optional<std::string_view> data = reader.text(length);
        if (!data || !reader.skip(CRC_BYTES)) return std::nullopt;
        if (type == "IEND") return std::nullopt;
        if (type != "tEXt" && type != "zTXt" && type != "iTXt") continue;
        if (take_field(*data) != key) continue;
        if (auto text = chunk_text(type, *data, max_bytes)) return text;
    }
    return std::nullopt;
}

}  // namespace quillory
