// The imaging module's exported symbols: the tables through which the
// program reaches its libvips work (see module_table.h).

#include <exception>

#include "encoding_table.h"
#include "module_table.h"
#include "vips_codecs.h"

namespace quillory {
namespace {

// Runs `work`, turning what it throws into false and a description.
template <typename Work>
bool reported(std::string& error, Work&& work)
{
    // Failures cross the table as a bool and a text; call_module() on the program's side throws
    // the exception type its caller promises.
    try {
        work();
        return true;
    } catch (const std::exception& failure) {
        error = failure.what();
        return false;
    }
}

// Filled by position, so the lambdas must keep the order of PhotoModule's members. They capture
// nothing, which lets them convert to plain function pointers.
const PhotoModule PHOTO_MODULE{
    [](std::vector<unsigned char>& file, const DecodeLimits& limits, Photo& photo,
       std::string& error) {
        // Moves the caller's buffer out, so its content must not be relied on after the call.
        return reported(error, [&] { photo = decode_photo_with_vips(std::move(file), limits); });
    },
    [](const Photo& photo, ImageSize size, PixelImage& preview, std::string& error) {
        return reported(error, [&] { preview = make_preview_with_vips(photo, size); });
    },
};

const EncodingModule ENCODING_MODULE{
    [](const QImage& image, const EncodingNotes& notes, QByteArray& bytes, std::string& error) {
        return reported(error, [&] { bytes = encode_png_with_vips(image, notes); });
    },
    [](const QImage& image, int quality, const EncodingNotes& notes, QByteArray& bytes,
       std::string& error) {
        return reported(error, [&] { bytes = encode_jpeg_with_vips(image, quality, notes); });
    },
};

}  // namespace
}  // namespace quillory

// C linkage keeps the name unmangled, so dlsym() finds it as PHOTO_MODULE_ENTRY spells it.
extern "C" __attribute__((visibility("default"))) const quillory::PhotoModule*
quillory_photo_module()
{
    return &quillory::PHOTO_MODULE;
}

// module_table() casts the symbol unchecked: name and signature must match what it expects.
extern "C" __attribute__((visibility("default"))) const quillory::EncodingModule*
quillory_encoding_module()
{
    return &quillory::ENCODING_MODULE;
}
