#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "photo/photo_file_bytes.h"

namespace quillory {

// Files beyond this size are refused before they are read: no photo of the
// size the program accepts comes near it.
inline constexpr std::uint64_t MAX_PHOTO_FILE_BYTES = 256ULL << 20;

// The whole content of the regular file at `path` (a path in the system's
// encoding). Never blocks on a named pipe, socket or device: those, folders,
// empty files and files over MAX_PHOTO_FILE_BYTES are refused at once.
// Throws PhotoError saying why, in Finnish.
[[nodiscard]] std::vector<unsigned char> read_photo_file(const std::string& path);

// The file at `path` as read_photo_file reads it, with room for `room_after`
// more bytes after it, in memory that nothing cleared before the read.
[[nodiscard]] PhotoFileBytes read_photo_file_bytes(const std::string& path, std::size_t room_after);

}  // namespace quillory
