#include "atomic_file_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <ctime>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "qt_failure.h"

namespace quillory {
namespace {

[[noreturn]] void fail_to_write(const QString& path, int error_number)
{
    fail(QStringLiteral("Tiedostoa %1 ei voitu kirjoittaa: %2.")
             .arg(QFileInfo(path).fileName(), system_error_reason(error_number)));
}

// The hidden name of a temporary file for `name`: ".name.NUMBER.part".
std::string temporary_name(const std::string& name, quint32 number)
{
    return '.' + name + '.' + std::to_string(number) + ".part";
}

bool is_temporary_name(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^\..+\.\d+\.part$)"));
    return pattern.match(name).hasMatch();
}

// A new, empty file of a fresh hidden name beside the final one, removed
// again unless it is kept. O_EXCL makes sure it is new: not a link, nor a
// file of someone else's.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& final_path)
    {
        const auto slash = final_path.rfind('/');
        const std::string folder =
            slash == std::string::npos ? "" : final_path.substr(0, slash + 1);
        const std::string name = final_path.substr(folder.size());
        for (int attempt = 0; attempt < 100; ++attempt) {
            path_ = folder + temporary_name(name, QRandomGenerator::global()->generate());
            descriptor_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (descriptor_ >= 0 || errno != EEXIST) break;
        }
    }
    ~TemporaryFile()
    {
        if (descriptor_ >= 0) ::close(descriptor_);
        if (!kept_) ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    [[nodiscard]] int descriptor() const { return descriptor_; }
    [[nodiscard]] bool close()
    {
        const int descriptor = std::exchange(descriptor_, -1);
        return ::close(descriptor) == 0;
    }
    [[nodiscard]] bool rename_to(const std::string& final_path)
    {
        kept_ = ::rename(path_.c_str(), final_path.c_str()) == 0;
        return kept_;
    }

private:
    std::string path_;
    int descriptor_ = -1;
    bool kept_ = false;
};

}  // namespace

AtomicFileWriter::AtomicFileWriter(WriteBytes write_bytes)
    : write_bytes_(write_bytes ? std::move(write_bytes) : WriteBytes(::write))
{
}

void AtomicFileWriter::save(const QString& path, const QByteArray& bytes) const
{
    const std::string final_path = QFile::encodeName(path).toStdString();
    TemporaryFile temporary(final_path);
    if (temporary.descriptor() < 0) fail_to_write(path, errno);

    const char* next = bytes.constData();
    std::size_t left = static_cast<std::size_t>(bytes.size());
    while (left > 0) {
        const ssize_t written = write_bytes_(temporary.descriptor(), next, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) fail_to_write(path, written < 0 ? errno : ENOSPC);
        next += written;
        left -= static_cast<std::size_t>(written);
    }
    // On disk before the name points at it: a crash leaves the old file or the new.
    if (::fsync(temporary.descriptor()) != 0) fail_to_write(path, errno);
    if (!temporary.close()) fail_to_write(path, errno);
    if (!temporary.rename_to(final_path)) fail_to_write(path, errno);
}

int AtomicFileWriter::remove_stale_temporaries(const QString& folder, std::chrono::seconds age)
{
    const QDir entries(folder);
    const std::time_t now = std::time(nullptr);
    int removed = 0;
    for (const QString& name : entries.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!is_temporary_name(name)) continue;
        const QByteArray path = QFile::encodeName(entries.filePath(name));
        struct stat entry {};
        // Never a link, a folder or anything but a file this writer could have made.
        if (::lstat(path.constData(), &entry) != 0 || !S_ISREG(entry.st_mode)) continue;
        if (now - entry.st_mtime < age.count()) continue;
        if (::unlink(path.constData()) == 0) ++removed;
    }
    return removed;
}

}  // namespace quillory
