/*
 * Each save runs open, write and commit on one QSaveFile, and a failure at any of these steps ends
 * in fail(), which throws.
 */
#include "atomic_file_writer.h"

#include <QFileInfo>
#include <QSaveFile>

#include <stdexcept>

namespace quillory {
namespace {

[[noreturn]] void fail(const QString& path, const QString& reason)
{
    throw std::runtime_error(QStringLiteral("Tiedostoa %1 ei voitu kirjoittaa: %2")
                                 .arg(QFileInfo(path).fileName(), reason)
                                 .toStdString());
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(WriteBytes write_bytes)
    : write_bytes_(write_bytes ? std::move(write_bytes)
                               : [](QIODevice& file, const QByteArray& bytes) {
                                     return file.write(bytes);
                                 })
{
}

void AtomicFileWriter::save(const QString& path, const QByteArray& bytes) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) fail(path, file.errorString());
    // A short count is a failure just as -1 is: 10 bytes written of 12 must not be committed.
    if (write_bytes_(file, bytes) != bytes.size()) {
        // Read first, because cancelWriting() sets an error text of its own.
        const QString reason = file.errorString();
        file.cancelWriting();
        fail(path, reason);
    }
    if (!file.commit()) fail(path, file.errorString());
}

}  // namespace quillory
