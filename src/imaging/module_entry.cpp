// The imaging module's one exported symbol: the table through which the
// program reaches its libvips work (see module_table.h).

#include "module_table.h"

#include <exception>

#include "vips_codecs.h"

namespace quillory {
namespace {

// Runs `work`, turning what it throws into false and a description.
template <typename Work>
bool reported(std::string& error, Work&& work)
{
    try {
        work();
        return true;
    } catch (const std::exception& failure) {
        error = failure.what();
        return false;
    }
}

const ImagingModule MODULE{
    [](std::vector<unsigned char>& file, const DecodeLimits& limits, Photo& photo,
       std::string& error) {
        return reported(error, [&] { photo = decode_photo_with_vips(std::move(file), limits); });
    },
    [](const Photo& photo, QSize size, QImage& preview, std::string& error) {
        return reported(error, [&] { preview = make_preview_with_vips(photo, size); });
    },
    [](const QImage& image, const ImageNotes& notes, QByteArray& bytes, std::string& error) {
        return reported(error, [&] { bytes = encode_png_with_vips(image, notes); });
    },
    [](const QImage& image, int quality, const ImageNotes& notes, QByteArray& bytes,
       std::string& error) {
        return reported(error, [&] { bytes = encode_jpeg_with_vips(image, quality, notes); });
    },
};

}  // namespace
}  // namespace quillory

extern "C" __attribute__((visibility("default"))) const quillory::ImagingModule*
quillory_imaging_module()
{
    return &quillory::MODULE;
}
