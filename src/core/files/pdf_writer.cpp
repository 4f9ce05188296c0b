#include "files/pdf_writer.h"

#include <QByteArray>
#include <QString>

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <new>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

#include "base/colour.h"
#include "base/decimal_text.h"
#include "files/page_text.h"
#include "files/recipe_embedding.h"

namespace quillory {
namespace {

// Draws the display list in the turtle frame, keeping the current colour and
// width so that each shape writes only what changes.
class PdfShapes {
public:
    explicit PdfShapes(std::string& out) : content_(out) {}

    void operator()(const LineShape& line)
    {
        use_stroke(line.colour, line.width);
        content_.point(line.from).word("m");
        content_.point(line.to).word("l S");
    }

    void operator()(const DotShape& dot)
    {
        use_fill(dot.colour);
        circle_path(dot.centre, dot.diameter / 2);
        content_.word("f");
    }

    void operator()(const CircleShape& ring)
    {
        use_stroke(ring.colour, ring.width);
        circle_path(ring.centre, ring.radius);
        content_.word("S");
    }

private:
    void use_stroke(Rgb colour, double width)
    {
        if (colour != stroke_) {
            stroke_ = colour;
            content_.components(colour).word("RG");
        }
        if (width != width_) {
            width_ = width;
            content_.number(width).word("w");
        }
    }

    void use_fill(Rgb colour)
    {
        if (colour == fill_) return;
        fill_ = colour;
        content_.components(colour).word("rg");
    }

    // A true circle as PDF draws one: four cubic Bézier quarters.
    void circle_path(Point centre, double radius)
    {
        constexpr double BEZIER_QUARTER = 0.5522847498307936;  // 4/3 (√2 − 1)
        const double k = radius * BEZIER_QUARTER;
        const double x = centre.x;
        const double y = centre.y;
        content_.point({x + radius, y}).word("m");
        content_.point({x + radius, y + k})
            .point({x + k, y + radius})
            .point({x, y + radius})
            .word("c");
        content_.point({x - k, y + radius})
            .point({x - radius, y + k})
            .point({x - radius, y})
            .word("c");
        content_.point({x - radius, y - k})
            .point({x - k, y - radius})
            .point({x, y - radius})
            .word("c");
        content_.point({x + k, y - radius})
            .point({x + radius, y - k})
            .point({x + radius, y})
            .word("c");
        content_.word("h");
    }

    PdfContent content_;
    std::optional<Rgb> stroke_;
    std::optional<Rgb> fill_;
    double width_ = -1;
};

// The page's content deflated as PDF's FlateDecode reads it, a piece at a
// time as it is written, so that the whole text never stands in memory.
// Level 1: the content is numbers, and a higher level costs more time than
// it saves bytes.
class ContentDeflater {
public:
    explicit ContentDeflater(std::size_t expected_bytes)
    {
        if (deflateInit(&stream_, 1) != Z_OK) throw std::bad_alloc();
        text_.reserve(PIECE_BYTES + MAX_PIECE_OVERRUN);
        // Room for an estimate, in pages that are only touched when written.
        compressed_.reserve(expected_bytes);
    }

    ~ContentDeflater() { deflateEnd(&stream_); }
    ContentDeflater(const ContentDeflater&) = delete;
    ContentDeflater& operator=(const ContentDeflater&) = delete;

    // Where the content is written; see deflate_full_piece.
    std::string& text() { return text_; }

    // Deflates the text written so far once it fills a piece.
    void deflate_full_piece()
    {
        if (text_.size() >= PIECE_BYTES) deflate_text(Z_NO_FLUSH);
    }

    [[nodiscard]] std::string finish()
    {
        deflate_text(Z_FINISH);
        return std::move(compressed_);
    }

private:
    static constexpr std::size_t PIECE_BYTES = 1 << 16;
    // What one shape can add beyond a full piece: a circle's 13 points.
    static constexpr std::size_t MAX_PIECE_OVERRUN = 1 << 14;

    void deflate_text(int flush)
    {
        stream_.next_in = reinterpret_cast<Bytef*>(text_.data());
        stream_.avail_in = static_cast<uInt>(text_.size());
        int status = Z_OK;
        do {
            const std::size_t written = compressed_.size();
            compressed_.resize(written + deflateBound(&stream_, stream_.avail_in));
            stream_.next_out = reinterpret_cast<Bytef*>(compressed_.data() + written);
            stream_.avail_out = static_cast<uInt>(compressed_.size() - written);
            status = deflate(&stream_, flush);
            compressed_.resize(compressed_.size() - stream_.avail_out);
            if (status == Z_STREAM_ERROR) throw std::logic_error("deflate: stream state broken");
        } while (flush == Z_FINISH ? status != Z_STREAM_END : stream_.avail_in > 0);
        text_.clear();
    }

    z_stream stream_{};
    std::string text_;
    std::string compressed_;
};

// The page's content, deflated: the background, then the shapes clipped to
// the frame.
std::string deflated_page_content(const TurtleScreen& screen)
{
    const DisplayList& shapes = screen.display_list();
    ContentDeflater deflater(shapes.size() * 16);
    PdfContent content(deflater.text());
    const double width = screen.width();
    const double height = screen.height();
    content.components(screen.background()).word("rg");
    content.number(0).number(0).number(width).number(height).word("re f");
    content.number(0).number(0).number(width).number(height).word("re W n");
    // The turtle frame: origin in the middle of the page; round ends as on screen.
    content.number(1).number(0).number(0).number(1).number(width / 2).number(height / 2).word("cm");
    content.word("1 J 1 j");
    PdfShapes writer(deflater.text());
    for (const Shape& shape : shapes) {
        std::visit(writer, shape);
        deflater.deflate_full_piece();
    }
    return deflater.finish();
}

// `text` (UTF-8) as a PDF text string: printable ASCII as a literal string,
// its parentheses and backslashes escaped; anything else as UTF-16BE with a
// byte-order mark, in hexadecimal, which every reader decodes alike.
std::string pdf_text_string(std::string_view text)
{
    const bool printable_ascii = std::ranges::all_of(
        text, [](char character) { return character >= ' ' && character <= '~'; });
    if (printable_ascii) {
        std::string literal = "(";
        for (const char character : text) {
            if (character == '(' || character == ')' || character == '\\') literal += '\\';
            literal += character;
        }
        return literal + ')';
    }
    std::string hex = "<FEFF";
    const QString unicode = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    for (const QChar unit : unicode) {
        char digits[5];
        std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(unit.unicode()));
        hex += digits;
    }
    return hex + '>';
}

// Writes the numbered objects of a PDF file and its cross-reference table,
// into a file sized up front for `stream_bytes` of streams besides.
class PdfFile {
public:
    explicit PdfFile(std::size_t stream_bytes)
    {
        bytes_.reserve(static_cast<qsizetype>(stream_bytes + 4096));
        bytes_ = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
    }

    void object(std::string_view body)
    {
        begin_object();
        append(body);
        end_object();
    }

    void stream(std::string_view dictionary, std::string_view data)
    {
        begin_object();
        append("<< ");
        append(dictionary);
        append(" /Length " + std::to_string(data.size()) + " >>\nstream\n");
        append(data);
        append("\nendstream");
        end_object();
    }

    [[nodiscard]] QByteArray finish(int root, int info)
    {
        const std::size_t table = static_cast<std::size_t>(bytes_.size());
        const std::string count = std::to_string(offsets_.size() + 1);
        append("xref\n0 " + count + "\n0000000000 65535 f \n");
        for (const std::size_t offset : offsets_) {
            char line[21];
            std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
            append(line);
        }
        append("trailer\n<< /Size " + count + " /Root " + std::to_string(root) + " 0 R /Info " +
               std::to_string(info) + " 0 R >>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n");
        return std::move(bytes_);
    }

private:
    void append(std::string_view text)
    {
        bytes_.append(text.data(), static_cast<qsizetype>(text.size()));
    }

    void begin_object()
    {
        offsets_.push_back(static_cast<std::size_t>(bytes_.size()));
        append(std::to_string(offsets_.size()) + " 0 obj\n");
    }

    void end_object() { append("\nendobj\n"); }

    QByteArray bytes_;
    std::vector<std::size_t> offsets_;
};

}  // namespace

QByteArray pdf_document(const TurtleScreen& screen, std::string_view recipe, std::string_view title)
{
    const std::string size = std::to_string(screen.width()) + ' ' + std::to_string(screen.height());
    const std::string content = deflated_page_content(screen);
    const bool with_recipe = !recipe.empty();
    const std::string metadata = with_recipe ? recipe_xmp_packet(recipe) : std::string();
    PdfFile file(content.size() + metadata.size());
    file.object(std::string("<< /Type /Catalog /Pages 2 0 R") +
                (with_recipe ? " /Metadata 6 0 R" : "") + " >>");
    file.object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    file.object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + size +
                "] /Contents 4 0 R /Resources << >> >>");
    file.stream("/Filter /FlateDecode", content);
    std::string info = "<< /Creator (Quillory) /Producer (Quillory " QUILLORY_VERSION ")";
    if (!title.empty()) info += " /Title " + pdf_text_string(title);
    file.object(info + " >>");
    if (with_recipe) file.stream("/Type /Metadata /Subtype /XML", metadata);
    return file.finish(1, 5);
}

}  // namespace quillory
