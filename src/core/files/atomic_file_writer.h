#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

namespace quillory {

class TemporaryFile;

// Writes whole files so that a file under its final name is always complete:
// the bytes go to a temporary file of the program's own beside it
// (temporary_file.h), which takes the final name only once it is on disk.
class AtomicFileWriter {
public:
    // How bytes reach the open temporary file: write(2)'s contract, returning
    // how many were written or -1 with errno set; the seam where tests make a
    // write fail midway.
    using WriteBytes = std::function<ssize_t(int descriptor, const char* bytes, std::size_t size)>;

    // One file of a set: the ending of its name (".png") and its bytes.
    struct SetFile {
        QString suffix;
        QByteArray bytes;
    };

    explicit AtomicFileWriter(WriteBytes write_bytes = {});

    // Writes `bytes` to `path`, replacing any entry there (a symbolic link
    // itself, never what it points to): the person chose that name. First
    // removes the stale temporaries that a save killed there earlier left in
    // the folder. On failure `path` is left as it was, nothing else remains,
    // and std::runtime_error says which file failed and why, in Finnish.
    void save(const QString& path, const QByteArray& bytes) const;

    // Writes `files` as one set named `base` + suffix each, under the first of
    // `base`, `base-2`, `base-3`, … where no entry named `base` + any of
    // `related_suffixes` exists and every file of the set can be made new.
    // Two writers, in one process or two, never get the same name, and no
    // entry is replaced. Every file is written and on disk before any takes
    // its name. Returns the base used. On failure none of the set remains and
    // std::runtime_error says which file failed and why, in Finnish.
    [[nodiscard]] QString save_new_set(const QString& base, const std::vector<SetFile>& files,
                                       const QStringList& related_suffixes) const;

private:
    [[nodiscard]] std::unique_ptr<TemporaryFile> written_temporary(const std::string& folder,
                                                                   const QString& path,
                                                                   const QByteArray& bytes) const;

    WriteBytes write_bytes_;
};

}  // namespace quillory
