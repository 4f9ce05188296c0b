#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

namespace quillory {

// Writes whole files so that a file under its final name is always complete:
// the bytes go to a temporary file beside it, renamed into place at the end.
class AtomicFileWriter {
public:
    // How bytes reach the open temporary file, returning how many were
    // written or -1; the seam where tests make a write fail midway.
    using WriteBytes = std::function<qint64(QIODevice& file, const QByteArray& bytes)>;

    explicit AtomicFileWriter(WriteBytes write_bytes = {});

    // Writes `bytes` to `path`, replacing any file there. On failure the
    // temporary file is removed, `path` is left as it was, and
    // std::runtime_error says which file failed and why.
    void save(const QString& path, const QByteArray& bytes) const;

private:
    WriteBytes write_bytes_;
};

}  // namespace quillory
