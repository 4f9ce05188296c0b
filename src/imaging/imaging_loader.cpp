// The program's side of the imaging layer: decodes the common JPEGs itself,
// loads the libvips module for the rest on first use, and turns the module's
// reports back into the exceptions each function promises.
#include "imaging.h"

#include <QByteArray>
#include <QSizeF>

#include <dlfcn.h>

#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "decode_rules.h"
#include "jpeg_decoding.h"
#include "module_table.h"
#include "palette.h"
#include "photo_file.h"

namespace quillory {
namespace {

// Where the module is: under lib/quillory beside the program's bin folder,
// as installed. The build tree has the same layout, so the one path serves
// both. A full path, as a sanitizer's dlopen would not search the program's
// own run path.
std::string module_path()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return IMAGING_MODULE_FILE;
    return (program.parent_path() / ".." / QUILLORY_IMAGING_DIR / IMAGING_MODULE_FILE).string();
}

// Calls `entry` of the module with `arguments` and an error text, and throws
// `Failure` with that text when it reports one (or the module is missing).
template <typename Failure, typename Entry, typename... Arguments>
void call(Entry ImagingModule::*entry, Arguments&&... arguments)
{
    std::string error;
    const ImagingModule* module = nullptr;
    try {
        module = &imaging_module();
    } catch (const std::runtime_error& missing) {
        throw Failure(missing.what());
    }
    if (!(module->*entry)(std::forward<Arguments>(arguments)..., error)) throw Failure(error);
}

}  // namespace

const ImagingModule& imaging_module()
{
    static const ImagingModule* module = nullptr;
    static std::string failure;
    static std::once_flag loaded;
    std::call_once(loaded, [] {
        const std::string path = module_path();
        void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        const auto entry =
            library ? reinterpret_cast<ImagingModuleEntry>(::dlsym(library, IMAGING_MODULE_ENTRY))
                    : nullptr;
        if (entry != nullptr) {
            module = entry();
            return;
        }
        const char* reason = ::dlerror();
        failure = "Kuvakirjastoa ei voitu ladata: " + std::string(reason ? reason : path);
    });
    if (module == nullptr) throw std::runtime_error(failure);
    return *module;
}

Photo load_photo(const std::string& path)
{
    return decode_photo(read_photo_file(path));
}

Photo decode_photo(std::vector<unsigned char> file, const DecodeLimits& limits)
{
    // Most photos never need libvips loaded: see decode_common_jpeg.
    if (photo_format(file) == PhotoFormat::jpeg) {
        end_with_end_marker(file);
        if (std::optional<Photo> photo = decode_common_jpeg(file, limits)) return std::move(*photo);
    }
    Photo photo;
    call<PhotoError>(&ImagingModule::decode_photo, file, limits, photo);
    return photo;
}

QImage make_preview(const Photo& photo, qreal device_pixel_ratio)
{
    const QSize shown = preview_size(photo.upright_size.width(), photo.upright_size.height());
    const QSize pixels = (QSizeF(shown) * device_pixel_ratio).toSize().expandedTo({1, 1});
    QImage preview;
    call<PhotoError>(&ImagingModule::make_preview, photo, pixels, preview);
    preview.setDevicePixelRatio(device_pixel_ratio);
    return preview;
}

QByteArray encode_png(const QImage& image, const ImageNotes& notes)
{
    QByteArray bytes;
    call<std::runtime_error>(&ImagingModule::encode_png, image, notes, bytes);
    return bytes;
}

QByteArray encode_jpeg(const QImage& image, int quality, const ImageNotes& notes)
{
    QByteArray bytes;
    call<std::runtime_error>(&ImagingModule::encode_jpeg, image, quality, notes, bytes);
    return bytes;
}

void warm_up_imaging() noexcept
{
    try {
        QImage swatch(64, 64, QImage::Format_RGB32);
        for (int y = 0; y < swatch.height(); ++y) {
            for (int x = 0; x < swatch.width(); ++x) swatch.setPixel(x, y, qRgb(x * 4, y * 4, 128));
        }
        for (const QByteArray& file : {encode_jpeg(swatch, 90), encode_png(swatch)}) {
            const Photo photo = decode_photo({file.begin(), file.end()});
            (void)make_preview(photo);
            (void)extract_palette(photo);
        }
    } catch (...) {
    }
}

}  // namespace quillory
