#include "photo/photo_file.h"

#include <cerrno>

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

}  // namespace

std::vector<unsigned char> read_photo_file(const std::string& path)
{
    // Looked at before opening, so that no device is opened at all; looked at
    // again through the descriptor, in case the name changed meanwhile.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) fail_to_open(path, errno);
    check_is_regular(status, path);
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) fail_to_open(path, errno);
    if (::fstat(file.get(), &status) != 0) fail_to_open(path, errno);
    check_is_regular(status, path);
    check_size(status);

    std::vector<unsigned char> bytes(static_cast<std::size_t>(status.st_size));
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            throw PhotoError("Tiedostoa " + file_name(path) +
                             " ei voitu lukea: " + system_error_text(errno) + ".");
        }
        if (got == 0) break;  // the file shrank while it was read
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return bytes;
}

}  // namespace quillory
