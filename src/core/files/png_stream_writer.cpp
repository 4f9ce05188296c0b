#include "files/png_stream_writer.h"

#include <zlib.h>

#include <cmath>
#include <memory>
#include <stdexcept>

#include "base/byte_writing.h"
#include "files/recipe_embedding.h"

namespace quillory {
namespace {

constexpr int COMPRESSION_LEVEL = 3;
constexpr int MEMORY_LEVEL = 8;  // zlib's default
// A raw deflate stream (no zlib header or checksum of its own) with
// zlib's largest window: the pieces are joined under one header.
constexpr int RAW_WINDOW_BITS = -15;
constexpr qsizetype IDAT_BYTES = 1 << 16;
constexpr double INCHES_PER_METRE = 1 / 0.0254;

// The zlib header of a stream deflated with a 32 KiB window at a fast level
// (FLEVEL 1), its check bits making it a multiple of 31.
constexpr char ZLIB_HEADER[] = {0x78, 0x5e};
// An empty final block of fixed Huffman codes: BFINAL 1, BTYPE 01 and the
// end-of-block code, seven zero bits. It ends the joined pieces.
constexpr char FINAL_EMPTY_BLOCK[] = {0x03, 0x00};

struct Deflater {
    z_stream stream{};
    ~Deflater() { deflateEnd(&stream); }
};

// The band's rows as the PNG holds them: each a filter byte 0 (none) and
// then red, green and blue.
QByteArray png_rows_of(const QImage& band)
{
    const qsizetype row_size = 1 + 3 * qsizetype{band.width()};
    QByteArray rows(row_size * band.height(), Qt::Uninitialized);
    char* out = rows.data();
    for (int y = 0; y < band.height(); ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(band.constScanLine(y));
        *out++ = 0;
        for (int x = 0; x < band.width(); ++x) {
            *out++ = static_cast<char>(qRed(pixels[x]));
            *out++ = static_cast<char>(qGreen(pixels[x]));
            *out++ = static_cast<char>(qBlue(pixels[x]));
        }
    }
    return rows;
}

}  // namespace

PngStreamWriter::PngStreamWriter(int width, int height, const ImageNotes& notes)
    : file_("\x89PNG\r\n\x1a\n", 8), picture_data_(ZLIB_HEADER, sizeof ZLIB_HEADER)
{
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

DeflatedRows PngStreamWriter::deflate_rows(const QImage& band)
{
    const QByteArray rows = png_rows_of(band);
    Deflater deflater;
    z_stream& stream = deflater.stream;
    if (deflateInit2(&stream, COMPRESSION_LEVEL, Z_DEFLATED, RAW_WINDOW_BITS, MEMORY_LEVEL,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("PNG-pakkausta ei voitu aloittaa.");
    }
    // deflateBound leaves out the flush's empty stored block: 5 bytes, and
    // up to 2 more to reach a byte boundary.
    const auto bound = deflateBound(&stream, static_cast<uLong>(rows.size())) + 8;
    DeflatedRows piece;
    piece.bytes.resize(static_cast<qsizetype>(bound));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(rows.constData()));
    stream.avail_in = static_cast<uInt>(rows.size());
    stream.next_out = reinterpret_cast<Bytef*>(piece.bytes.data());
    stream.avail_out = static_cast<uInt>(bound);
    // A sync flush ends the piece on a byte boundary without a final block,
    // so that the next piece's blocks can follow it.
    if (deflate(&stream, Z_SYNC_FLUSH) != Z_OK || stream.avail_in != 0) {
        throw std::runtime_error("PNG-pakkaus epäonnistui.");
    }
    piece.bytes.truncate(static_cast<qsizetype>(bound - stream.avail_out));
    piece.adler = static_cast<std::uint32_t>(adler32(
        1, reinterpret_cast<const Bytef*>(rows.constData()), static_cast<uInt>(rows.size())));
    piece.length = static_cast<std::size_t>(rows.size());
    return piece;
}

void PngStreamWriter::add_deflated_rows(const DeflatedRows& rows)
{
    adler_ = static_cast<std::uint32_t>(
        adler32_combine(adler_, rows.adler, static_cast<z_off_t>(rows.length)));
    add_picture_data(rows.bytes.constData(), rows.bytes.size());
}

void PngStreamWriter::add_rows(const QImage& band)
{
    add_deflated_rows(deflate_rows(band));
}

QByteArray PngStreamWriter::finish()
{
    QByteArray ending(FINAL_EMPTY_BLOCK, sizeof FINAL_EMPTY_BLOCK);
    append_u32_be(ending, adler_);
    add_picture_data(ending.constData(), ending.size());
    add_chunk("IDAT", picture_data_);
    add_chunk("IEND", {});
    return std::move(file_);
}

void PngStreamWriter::add_chunk(const char* type, const QByteArray& data)
{
    const QByteArray typed = QByteArray(type, 4) + data;
    const auto crc = crc32(0, reinterpret_cast<const Bytef*>(typed.constData()),
                           static_cast<uInt>(typed.size()));
    append_u32_be(file_, static_cast<std::uint32_t>(data.size()));
    file_ += typed;
    append_u32_be(file_, static_cast<std::uint32_t>(crc));
}

// Compressed bytes go into IDAT chunks of 64 KiB as they come, the rest
// into the last one.
void PngStreamWriter::add_picture_data(const char* bytes, qsizetype size)
{
    picture_data_.append(bytes, size);
    qsizetype start = 0;
    for (; picture_data_.size() - start >= IDAT_BYTES; start += IDAT_BYTES) {
        add_chunk("IDAT", picture_data_.mid(start, IDAT_BYTES));
    }
    picture_data_.remove(0, start);
}

}  // namespace quillory
