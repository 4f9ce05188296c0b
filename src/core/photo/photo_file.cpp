#include "photo/photo_file.h"

#include <cerrno>
#include <span>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/system_error.h"
#include "photo/photo.h"

namespace quillory {
namespace {

std::string file_name(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Refuses what is not a regular file, naming what it is instead.
void check_is_regular(const struct stat& status, const std::string& path)
{
    const std::string name = file_name(path);
    if (S_ISREG(status.st_mode)) return;
    if (S_ISDIR(status.st_mode)) throw PhotoError(name + " on kansio eikä kuvatiedosto.");
    const char* kind = S_ISFIFO(status.st_mode)   ? "nimetty putki"
                       : S_ISSOCK(status.st_mode) ? "pistoke"
                                                  : "laitetiedosto";
    throw PhotoError(name + " on " + kind + " eikä tavallinen kuvatiedosto.");
}

void check_size(const struct stat& status)
{
    const auto size = static_cast<std::uint64_t>(status.st_size);
    if (size == 0) throw PhotoError("Tiedosto on tyhjä.");
    if (size > MAX_PHOTO_FILE_BYTES) {
        throw PhotoError("Tiedosto on liian suuri avattavaksi: " + std::to_string(size >> 20) +
                         " Mt (enintään " + std::to_string(MAX_PHOTO_FILE_BYTES >> 20) + " Mt).");
    }
}

[[noreturn]] void fail_to_open(const std::string& path, int error_number)
{
    if (error_number == ENOENT) throw PhotoError("Tiedostoa ei löydy: " + path);
    throw PhotoError("Tiedostoa " + file_name(path) +
                     " ei voitu avata: " + system_error_text(error_number) + ".");
}

class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor()
    {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    [[nodiscard]] int get() const { return descriptor_; }

private:
    int descriptor_;
};

// The size of the regular file open as `file` at `path`, checked as
// read_photo_file promises.
std::size_t checked_size(const Descriptor& file, const std::string& path)
{
    struct stat status {};
    if (file.get() < 0) fail_to_open(path, errno);
    if (::fstat(file.get(), &status) != 0) fail_to_open(path, errno);
    check_is_regular(status, path);
    check_size(status);
    return static_cast<std::size_t>(status.st_size);
}

// Reads `file` into `room` until it is full or the file ends (it may have
// shrunk since its size was looked at); returns how many bytes came.
std::size_t read_into(const Descriptor& file, std::span<unsigned char> room,
                      const std::string& path)
{
    std::size_t filled = 0;
    while (filled < room.size()) {
        const ssize_t got = ::read(file.get(), room.data() + filled, room.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            throw PhotoError("Tiedostoa " + file_name(path) +
                             " ei voitu lukea: " + system_error_text(errno) + ".");
        }
        if (got == 0) break;  // the file shrank while it was read
        filled += static_cast<std::size_t>(got);
    }
    return filled;
}

// Opens the file at `path` as read_photo_file promises and reads it whole
// into a buffer from make_buffer(its size), which must hold that many bytes
// and shrink to the bytes that came with shrink(buffer, count).
template <typename MakeBuffer, typename Shrink>
auto read_whole_file(const std::string& path, MakeBuffer make_buffer, Shrink shrink)
{
    // Looked at before opening, so that no device is opened at all; looked at
    // again through the descriptor, in case the name changed meanwhile.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) fail_to_open(path, errno);
    check_is_regular(status, path);
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    const std::size_t size = checked_size(file, path);
    auto bytes = make_buffer(size);
    shrink(bytes, read_into(file, std::span(bytes.data(), size), path));
    return bytes;
}

}  // namespace

std::vector<unsigned char> read_photo_file(const std::string& path)
{
    return read_whole_file(
        path, [](std::size_t size) { return std::vector<unsigned char>(size); },
        [](std::vector<unsigned char>& bytes, std::size_t count) { bytes.resize(count); });
}

PhotoFileBytes read_photo_file_bytes(const std::string& path, std::size_t room_after)
{
    return read_whole_file(
        path, [&](std::size_t size) { return PhotoFileBytes(size, size + room_after); },
        [](PhotoFileBytes& bytes, std::size_t count) { bytes.shrink_to(count); });
}

}  // namespace quillory
