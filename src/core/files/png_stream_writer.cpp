#include "files/png_stream_writer.h"

#include <zlib.h>

#include <cmath>
#include <stdexcept>

#include "base/byte_writing.h"
#include "files/recipe_embedding.h"

namespace quillory {
namespace {

constexpr int COMPRESSION_LEVEL = 3;
constexpr std::size_t IDAT_BYTES = 1 << 16;
constexpr double INCHES_PER_METRE = 1 / 0.0254;

}  // namespace

struct PngStreamWriter::Deflater {
    z_stream stream{};
    ~Deflater() { deflateEnd(&stream); }
};

PngStreamWriter::PngStreamWriter(int width, int height, const ImageNotes& notes)
    : deflater_(std::make_unique<Deflater>()),
      file_("\x89PNG\r\n\x1a\n", 8),
      row_(1 + 3 * qsizetype{width}, '\0')  // filter byte 0: none
{
    if (deflateInit(&deflater_->stream, COMPRESSION_LEVEL) != Z_OK) {
        throw std::runtime_error("PNG-pakkausta ei voitu aloittaa.");
    }
    QByteArray header;
    append_u32_be(header, static_cast<std::uint32_t>(width));
    append_u32_be(header, static_cast<std::uint32_t>(height));
    add_chunk("IHDR", header + QByteArray("\x08\x02\x00\x00\x00", 5));  // 8-bit RGB
    const auto per_metre =
        static_cast<std::uint32_t>(std::lround(notes.dots_per_inch * INCHES_PER_METRE));
    QByteArray resolution;
    append_u32_be(resolution, per_metre);
    append_u32_be(resolution, per_metre);
    add_chunk("pHYs", resolution + '\x01');  // unit: the metre
    if (!notes.recipe.empty()) {
        add_chunk("tEXt", QByteArray::fromStdString(png_recipe_chunk_data(notes.recipe)));
    }
}

PngStreamWriter::~PngStreamWriter() = default;

void PngStreamWriter::add_chunk(const char* type, const QByteArray& data)
{
    const QByteArray typed = QByteArray(type, 4) + data;
    const auto crc = crc32(0, reinterpret_cast<const Bytef*>(typed.constData()),
                           static_cast<uInt>(typed.size()));
    append_u32_be(file_, static_cast<std::uint32_t>(data.size()));
    file_ += typed;
    append_u32_be(file_, static_cast<std::uint32_t>(crc));
}

void PngStreamWriter::deflate_into_chunks(int flush)
{
    z_stream& stream = deflater_->stream;
    QByteArray compressed(IDAT_BYTES, '\0');
    do {
        stream.next_out = reinterpret_cast<Bytef*>(compressed.data());
        stream.avail_out = static_cast<uInt>(compressed.size());
        deflate(&stream, flush);
        const qsizetype produced = compressed.size() - stream.avail_out;
        if (produced > 0) add_chunk("IDAT", compressed.left(produced));
    } while (stream.avail_out == 0);
}

void PngStreamWriter::add_rows(const QImage& band)
{
    for (int y = 0; y < band.height(); ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(band.constScanLine(y));
        char* out = row_.data() + 1;
        for (int x = 0; x < band.width(); ++x) {
            *out++ = static_cast<char>(qRed(pixels[x]));
            *out++ = static_cast<char>(qGreen(pixels[x]));
            *out++ = static_cast<char>(qBlue(pixels[x]));
        }
        deflater_->stream.next_in = reinterpret_cast<Bytef*>(row_.data());
        deflater_->stream.avail_in = static_cast<uInt>(row_.size());
        deflate_into_chunks(Z_NO_FLUSH);
    }
}

QByteArray PngStreamWriter::finish()
{
    deflater_->stream.avail_in = 0;
    deflate_into_chunks(Z_FINISH);
    add_chunk("IEND", {});
    return std::move(file_);
}

}  // namespace quillory
