#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <cstddef>
#include <functional>

#include <sys/types.h>

namespace quillory {

// Writes whole files so that a file under its final name is always complete:
// the bytes go to a new temporary file beside it, which is renamed into place
// at the end. The rename replaces whatever entry had the name, a symbolic
// link included, and never writes through one.
class AtomicFileWriter {
public:
    // How bytes reach the open temporary file: write(2)'s contract, returning
    // how many were written or -1 with errno set; the seam where tests make a
    // write fail midway.
    using WriteBytes = std::function<ssize_t(int descriptor, const char* bytes, std::size_t size)>;

    explicit AtomicFileWriter(WriteBytes write_bytes = {});

    // Writes `bytes` to `path`, replacing any entry there. On failure the
    // temporary file is removed, `path` is left as it was, and
    // std::runtime_error says which file failed and why, in Finnish.
    void save(const QString& path, const QByteArray& bytes) const;

    // Removes from `folder` the temporary files that a writer killed midway
    // left behind: regular files named as this writer names them, untouched
    // for longer than `age` (a live save takes well under a second). Returns
    // how many it removed; a missing folder holds none.
    static int remove_stale_temporaries(const QString& folder,
                                        std::chrono::seconds age = std::chrono::minutes(1));

private:
    WriteBytes write_bytes_;
};

}  // namespace quillory
