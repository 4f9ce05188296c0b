#include "test_support.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QtGlobal>

#include <stdexcept>

namespace quillory::testing {

QString test_photo(const QString& file_name)
{
    return QDir(QStringLiteral(QUILLORY_TEST_PHOTOS)).filePath(file_name);
}

void write_file(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        throw std::runtime_error("cannot write test file " + path.toStdString());
    }
}

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format, 95)) throw std::runtime_error("cannot encode test image");
    return bytes;
}

QString ScriptedDialogs::choose_image_path()
{
    return paths_to_choose.isEmpty() ? QString() : paths_to_choose.takeFirst();
}

void ScriptedDialogs::show_error(const QString& message)
{
    errors_shown << message;
}

TemporaryHome::TemporaryHome()
    : previous_(qgetenv("HOME")), folder_(std::make_unique<QTemporaryDir>())
{
    qputenv("HOME", folder_->path().toUtf8());
}

TemporaryHome::~TemporaryHome()
{
    qputenv("HOME", previous_);
}

QString TemporaryHome::path() const
{
    return folder_->path();
}

QString TemporaryHome::exports() const
{
    return QDir(path()).filePath("QuilloryExports");
}

QStringList TemporaryHome::exported_files() const
{
    return QDir(exports()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

}  // namespace quillory::testing
