#include "files/atomic_file_writer.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <memory>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/qt_failure.h"
#include "files/temporary_file.h"

namespace quillory {
namespace {

[[noreturn]] void fail_to_write(const QString& path, int error_number)
{
    fail(QStringLiteral("Tiedostoa %1 ei voitu kirjoittaa: %2.")
             .arg(QFileInfo(path).fileName(), system_error_reason(error_number)));
}

std::string native_path(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// The folder part of a native path, "" for a bare name.
std::string folder_of(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Whether an entry, a dangling symbolic link too, has the name `base` + any of `suffixes`.
bool any_entry_exists(const QString& base, const QStringList& suffixes)
{
    for (const QString& suffix : suffixes) {
        struct stat entry {};
        if (::lstat(native_path(base + suffix).c_str(), &entry) == 0) return true;
    }
    return false;
}

// Puts the folder's new names on disk too, as far as the file system lets it.
void sync_folder(const std::string& folder)
{
    const int descriptor =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    (void)::fsync(descriptor);
    ::close(descriptor);
}

using Temporaries = std::vector<std::unique_ptr<TemporaryFile>>;

// Gives every file of a set its name under `base`: all of them, or none when
// a name is taken (false) or cannot be given (thrown).
bool publish_all_new(const Temporaries& temporaries,
                     const std::vector<AtomicFileWriter::SetFile>& files, const QString& base)
{
    for (std::size_t index = 0; index < files.size(); ++index) {
        const QString path = base + files[index].suffix;
        if (temporaries[index]->publish_new(native_path(path))) continue;
        const int error = errno;
        for (std::size_t published = 0; published < index; ++published) {
            temporaries[published]->unpublish();
        }
        if (error == EEXIST) return false;
        fail_to_write(path, error);
    }
    return true;
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(WriteBytes write_bytes)
    : write_bytes_(write_bytes ? std::move(write_bytes) : WriteBytes(::write))
{
}

// A temporary file in `folder` that holds `bytes` on disk; `path` names the
// file in a failure's message.
std::unique_ptr<TemporaryFile> AtomicFileWriter::written_temporary(const std::string& folder,
                                                                   const QString& path,
                                                                   const QByteArray& bytes) const
{
    auto temporary = std::make_unique<TemporaryFile>(folder);
    if (temporary->descriptor() < 0) fail_to_write(path, errno);
    const char* next = bytes.constData();
    std::size_t left = static_cast<std::size_t>(bytes.size());
    while (left > 0) {
        const ssize_t written = write_bytes_(temporary->descriptor(), next, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) fail_to_write(path, written < 0 ? errno : ENOSPC);
        next += written;
        left -= static_cast<std::size_t>(written);
    }
    if (!temporary->sync_and_close()) fail_to_write(path, errno);
    return temporary;
}

void AtomicFileWriter::save(const QString& path, const QByteArray& bytes) const
{
    const std::string final_path = native_path(path);
    const std::string folder = folder_of(final_path);
    (void)remove_stale_temporary_files(folder.empty() ? "." : folder);
    const std::unique_ptr<TemporaryFile> temporary = written_temporary(folder, path, bytes);
    if (!temporary->publish_replacing(final_path)) fail_to_write(path, errno);
}

QString AtomicFileWriter::save_new_set(const QString& base, const std::vector<SetFile>& files,
                                       const QStringList& related_suffixes) const
{
    const std::string folder = folder_of(native_path(base));
    Temporaries temporaries;
    for (const SetFile& file : files) {
        temporaries.push_back(written_temporary(folder, base + file.suffix, file.bytes));
    }
    for (int number = 1;; ++number) {
        const QString candidate = number == 1 ? base : base + '-' + QString::number(number);
        if (any_entry_exists(candidate, related_suffixes)) continue;
        if (publish_all_new(temporaries, files, candidate)) {
            sync_folder(folder);
            return candidate;
        }
    }
}

}  // namespace quillory
