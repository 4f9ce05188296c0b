/*
 * Keeps half-written files out of sight: the data goes into a randomly named file that is renamed
 * once complete. The order is to construct, write to the descriptor, call sync_and_close, then
 * publish. An empty published_path_ means that the file still has its temporary name, and the
 * destructor and unpublish both go by it. Files left by a killed process are later recognised by
 * the pattern of their names and their age.
 */
#include "files/temporary_file.h"

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <memory>
#include <random>
#include <string_view>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillory {
namespace {

// Both the making and the recognising of names use these parts, so changing one means that
// leftovers under the old pattern are no longer removed. A name is 10 + 16 + 5 = 31 bytes.
constexpr std::string_view PREFIX = ".quillory-";
constexpr std::string_view SUFFIX = ".part";
constexpr std::size_t DIGITS = 16;

std::string random_hex_digits()
{
    // Seeded once for each thread, so calls need no lock.
    thread_local std::mt19937_64 numbers{std::random_device{}()};
    constexpr std::string_view HEX = "0123456789abcdef";
    std::uint64_t value = numbers();
    std::string digits(DIGITS, '0');
    // Four bits a digit, lowest first, use up the 64-bit value exactly: 0x2f gives "f2" and
    // fourteen zeros.
    for (char& digit : digits) {
        digit = HEX[value & 0xf];
        value >>= 4;
    }
    return digits;
}

std::string temporary_path_in(const std::string& folder)
{
    const std::string separator = folder.empty() || folder.ends_with('/') ? "" : "/";
    return folder + separator + std::string(PREFIX) + random_hex_digits() + std::string(SUFFIX);
}

// Renames without replacing; where the file system cannot promise that in
// one step, a second hard link does the same.
bool rename_without_replacing(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    // Only these two errors mean that the flag is not supported; any other, such as EEXIST, goes
    // back to the caller in errno.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // link also fails with EEXIST when the name is taken, so the fallback never replaces an entry
    // either.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
}

struct FolderCloser {
    void operator()(DIR* folder) const { ::closedir(folder); }
};

// Whether the entry `name` of `folder` is a stale temporary file of this user's.
bool is_stale_temporary(int folder, const char* name, std::time_t oldest_kept)
{
    if (!is_temporary_file_name(name)) return false;
    struct stat entry {};
    // Looks at a symbolic link itself, which then fails the regular file test.
    if (::fstatat(folder, name, &entry, AT_SYMLINK_NOFOLLOW) != 0) return false;
    return S_ISREG(entry.st_mode) && entry.st_uid == ::geteuid() && entry.st_mtime < oldest_kept;
}

}  // namespace

TemporaryFile::TemporaryFile(const std::string& folder)
{
    // O_EXCL makes sure the file is new; a clash of random names is retried.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary_path_ = temporary_path_in(folder);
        // The process's umask narrows the mode: 022 makes it 0644.
        descriptor_ =
            ::open(temporary_path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor_ >= 0 || errno != EEXIST) break;
    }
    // Remembered separately because sync_and_close resets the descriptor while the file still
    // exists.
    created_ = descriptor_ >= 0;
}

TemporaryFile::~TemporaryFile()
{
    if (descriptor_ >= 0) ::close(descriptor_);
    if (created_ && published_path_.empty()) ::unlink(temporary_path_.c_str());
}

bool TemporaryFile::sync_and_close()
{
    // On disk before a name points at it: a crash leaves the old file or the new.
    const int descriptor = std::exchange(descriptor_, -1);
    const bool synced = ::fsync(descriptor) == 0;
    const int sync_error = errno;
    // The close comes first in the condition so that it runs even after a failed fsync; it may
    // change errno, hence the saved value.
    if (::close(descriptor) != 0 || !synced) {
        if (!synced) errno = sync_error;
        return false;
    }
    return true;
}

bool TemporaryFile::publish_replacing(const std::string& final_path)
{
    if (::rename(temporary_path_.c_str(), final_path.c_str()) != 0) return false;
    // Set only after the rename succeeded; after a failure the destructor still removes the
    // temporary file.
    published_path_ = final_path;
    return true;
}

bool TemporaryFile::publish_new(const std::string& final_path)
{
    if (!rename_without_replacing(temporary_path_, final_path)) return false;
    published_path_ = final_path;
    return true;
}

void TemporaryFile::unpublish()
{
    if (published_path_.empty()) return;
    // If the rename back fails, the path stays set and the destructor leaves the published file in
    // place.
    if (::rename(published_path_.c_str(), temporary_path_.c_str()) == 0) published_path_.clear();
}

bool is_temporary_file_name(const std::string& name)
{
    // With the exact length known, prefix, digits and suffix cannot overlap. Uppercase digits are
    // refused below, as none are ever generated.
    if (name.size() != PREFIX.size() + DIGITS + SUFFIX.size()) return false;
    if (!name.starts_with(PREFIX) || !name.ends_with(SUFFIX)) return false;
    const std::string_view digits = std::string_view(name).substr(PREFIX.size(), DIGITS);
    return digits.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

int remove_stale_temporary_files(const std::string& folder, std::chrono::seconds age)
{
    const std::unique_ptr<DIR, FolderCloser> entries(::opendir(folder.c_str()));
    if (!entries) return 0;
    // Checking and removing both go through the open folder, so they keep to the same one even if
    // its path is renamed meanwhile.
    const int descriptor = ::dirfd(entries.get());
    // At time 1000 with an age of 60, a file last modified at 939 goes and one at 940 stays.
    const std::time_t oldest_kept = std::time(nullptr) - age.count();
    int removed = 0;
    while (const dirent* entry = ::readdir(entries.get())) {
        if (!is_stale_temporary(descriptor, entry->d_name, oldest_kept)) continue;
        if (::unlinkat(descriptor, entry->d_name, 0) == 0) ++removed;
    }
    return removed;
}

}  // namespace quillory
