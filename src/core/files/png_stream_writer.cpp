#include "files/png_stream_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "base/byte_writing.h"
#include "files/recipe_embedding.h"

namespace quillory {
namespace {

// zlib's fastest level: on rows filtered Up, most of a walk's rows are
// long runs of zeros, which level 3 packs hardly tighter and slower.
constexpr int COMPRESSION_LEVEL = 1;
constexpr int MEMORY_LEVEL = 8;  // zlib's default
// A raw deflate stream (no zlib header or checksum of its own) with
// zlib's largest window: the pieces are joined under one header.
constexpr int RAW_WINDOW_BITS = -15;
constexpr qsizetype IDAT_BYTES = 1 << 16;
constexpr double INCHES_PER_METRE = 1 / 0.0254;

// The zlib header of a stream deflated with a 32 KiB window at the fastest
// level (FLEVEL 0), its check bits making it a multiple of 31.
constexpr char ZLIB_HEADER[] = {0x78, 0x01};
// An empty final block of fixed Huffman codes: BFINAL 1, BTYPE 01 and the
// end-of-block code, seven zero bits. It ends the joined pieces.
constexpr char FINAL_EMPTY_BLOCK[] = {0x03, 0x00};

struct Deflater {
    z_stream stream{};
    ~Deflater() { deflateEnd(&stream); }
};

// PNG row filters (the byte before each row).
constexpr char FILTER_NONE = 0;
constexpr char FILTER_UP = 2;
// Rows go to zlib in chunks of up to this many bytes (at least a row),
// each ended by a full flush. A chunk is filtered, summed and deflated while
// it is still in the cache, and zlib, which begins its window afresh after
// the flush, never slides it: at 40:1, sliding the window's hash chains
// every 32 KiB cost more than deflating, for a file some 2 % larger.
constexpr qsizetype CHUNK_BYTES = 64'000;
// Each byte of `over` less the byte under it in `under`, wrapping: the four
// channels of a pixel at once.
inline std::uint32_t byte_differences(std::uint32_t over, std::uint32_t under)
{
    constexpr std::uint32_t HIGH_BITS = 0x80808080U;
    return ((over | HIGH_BITS) - (under & ~HIGH_BITS)) ^ ((over ^ ~under) & HIGH_BITS);
}

// Row `y` of `band` as the PNG holds it, written to `out`: a filter byte and
// then red, green and blue. Filtered Up (each byte less the one above it),
// which turns the many rows of a drawing alike to the one above into zeros;
// the band's first row unfiltered, as the row above it is another band's.
void write_png_row(const QImage& band, int y, char* out)
{
    const auto* pixels = reinterpret_cast<const QRgb*>(band.constScanLine(y));
    const int width = band.width();
    if (y == 0) {
        *out++ = FILTER_NONE;
        for (int x = 0; x < width; ++x) {
            *out++ = static_cast<char>(qRed(pixels[x]));
            *out++ = static_cast<char>(qGreen(pixels[x]));
            *out++ = static_cast<char>(qBlue(pixels[x]));
        }
        return;
    }
    const auto* above = reinterpret_cast<const QRgb*>(band.constScanLine(y - 1));
    *out++ = FILTER_UP;
    for (int x = 0; x < width; ++x) {
        const std::uint32_t difference = byte_differences(pixels[x], above[x]);
        *out++ = static_cast<char>(qRed(difference));
        *out++ = static_cast<char>(qGreen(difference));
        *out++ = static_cast<char>(qBlue(difference));
    }
}

// Deflates `size` bytes into the stream's output and flushes them whole.
// The flush also ends the piece on a byte boundary without a final block, so
// that the next piece's blocks can follow it.
void deflate_chunk(z_stream& stream, Bytef* bytes, uInt size)
{
    stream.next_in = bytes;
    stream.avail_in = size;
    if (deflate(&stream, Z_FULL_FLUSH) != Z_OK || stream.avail_in != 0 || stream.avail_out == 0) {
        throw std::runtime_error("PNG-pakkaus epäonnistui.");
    }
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
    Deflater deflater;
    z_stream& stream = deflater.stream;
    if (deflateInit2(&stream, COMPRESSION_LEVEL, Z_DEFLATED, RAW_WINDOW_BITS, MEMORY_LEVEL,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("PNG-pakkausta ei voitu aloittaa.");
    }
    const qsizetype row_size = 1 + 3 * qsizetype{band.width()};
    DeflatedRows piece;
    piece.length = static_cast<std::size_t>(row_size * band.height());
    const auto rows_at_once = static_cast<int>(std::max<qsizetype>(1, CHUNK_BYTES / row_size));
    const int chunks = (band.height() + rows_at_once - 1) / rows_at_once;
    // deflateBound leaves out each flush's empty stored block: 5 bytes, and
    // up to 2 more to reach a byte boundary.
    const auto bound =
        deflateBound(&stream, static_cast<uLong>(piece.length)) + 8 * static_cast<uLong>(chunks);
    piece.bytes.resize(static_cast<qsizetype>(bound));
    stream.next_out = reinterpret_cast<Bytef*>(piece.bytes.data());
    stream.avail_out = static_cast<uInt>(bound);
    QByteArray rows(row_size * rows_at_once, Qt::Uninitialized);
    std::uint32_t adler = 1;
    for (int first = 0; first < band.height(); first += rows_at_once) {
        const int count = std::min(rows_at_once, band.height() - first);
        for (int y = first; y < first + count; ++y) {
            write_png_row(band, y, rows.data() + (y - first) * row_size);
        }
        auto* bytes = reinterpret_cast<Bytef*>(rows.data());
        const auto size = static_cast<uInt>(row_size * count);
        adler = static_cast<std::uint32_t>(adler32(adler, bytes, size));
        deflate_chunk(stream, bytes, size);
    }
    piece.bytes.truncate(static_cast<qsizetype>(bound - stream.avail_out));
    piece.adler = adler;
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
