// How a recipe goes into each kind of file the program writes and comes out
// again; where it is found in a file that some tool has copied or edited, and
// how a hostile one is refused.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/app_constants.h"
#include "drawing/turtle_screen.h"
#include "files/pdf_writer.h"
#include "files/postscript_writer.h"
#include "files/recipe_embedding.h"
#include "files/recipe_rendering.h"
#include "files/svg_writer.h"
#include "files/xml_reader.h"
#include "imaging.h"
#include "recipe/recipe.h"
#include "test_support.h"

namespace quillory {
namespace {

using testing::big_endian;
using testing::png_chunk;

// The recipe the RecipeFoundIn cases expect back byte for byte. The helper with() and the entity
// case look up exact substrings of it, so a change here must keep those substrings or be followed
// there.
const std::string LINE =
    R"({"quillory":1,"style":"Dot Art","parameter":"100","seed":"0x1f","position":7,)"
    R"("palette":["#112233","#aa5500"],"canvas":[980,700],"version":"0.1.0"})";

std::string found_in(const QByteArray& file)
{
    // The span borrows the array's bytes, copying nothing. A file without a recipe leaves here as
    // a RecipeError, which the callers that expect one catch.
    return recipe_text_in(std::span(reinterpret_cast<const unsigned char*>(file.constData()),
                                    static_cast<std::size_t>(file.size())));
}

QImage small_picture()
{
    // Any valid picture will do, as no test here looks at the pixels.
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image;
}

// A bare zlib stream, which is what PNG's compressed text chunks and PDF's FlateDecode filter
// hold.
QByteArray deflated(const QByteArray& text)
{
    return qCompress(text).mid(4);  // Qt puts the length before the zlib stream
}

// An exported PNG without a recipe, `before` put after its header chunk and
// `after` just before its end.
QByteArray png_with(const QByteArray& before, const QByteArray& after = {})
{
    QByteArray png = encode_png(small_picture());
    // The signature takes 8 bytes and the header chunk 25: 4 of length, 4 of type, 13 of data and
    // 4 of checksum.
    png.insert(8 + 25, before);  // signature, IHDR
    // The end chunk has no data, so it is 12 bytes of length, type and checksum. The size is read
    // after the first insertion and therefore counts those bytes too.
    png.insert(png.size() - 12, after);
    return png;
}

// An APP1 segment as JPEG carries XMP: marker, length, identifier, packet. The length field has 16
// bits, so a packet of more than 65,504 bytes would wrap it.
QByteArray xmp_segment(const std::string& packet)
{
    // The identifier is 28 characters and a NUL; the length of 29 takes in the literal's own
    // terminator.
    const QByteArray data =
        QByteArray("http://ns.adobe.com/xap/1.0/", 29) + QByteArray::fromStdString(packet);
    // The length counts its own two bytes but not the marker, and goes high byte first: a packet
    // of 300 bytes gives 300 + 29 + 2 = 331, written as 0x01 0x4b.
    const auto length = static_cast<std::uint16_t>(data.size() + 2);
    return QByteArray("\xff\xe1", 2) + char(length >> 8) + char(length & 0xff) + data;
}

QByteArray jpeg_with(const QByteArray& segments)
{
    // Offset 2 is just past the start-of-image marker, ahead of everything else the encoder wrote.
    return encode_jpeg(small_picture(), 90).insert(2, segments);
}

// `text` with its double quotes written as XML entities, as an editor may write
// an attribute or element.
std::string quotes_as_entities(const std::string& text)
{
    std::string quoted;
    for (const char character : text) {
        quoted += character == '"' ? std::string("&quot;") : std::string(1, character);
    }
    return quoted;
}

// Wraps RDF content in an XMP packet. The content goes in as it is, so callers must have escaped
// its text.
std::string description(const std::string& inside)
{
    return R"(<?xpacket begin="" id="W5M0MpCehiHzreSzNTczkc9d"?><x:xmpmeta xmlns:x="adobe:ns:meta/">)"
           R"(<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">)" +
           inside + "</rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>";
}

const std::string OTHER_TOOLS_PACKET =
    description(R"(<rdf:Description rdf:about="" xmlns:xmp="http://ns.adobe.com/xap/1.0/">)"
                R"(<xmp:CreatorTool>Some Editor</xmp:CreatorTool></rdf:Description>)");

// An SVG whose recipe element lies `depth` elements deep: svg, groups,
// metadata, the recipe.
QByteArray nested_svg(int depth)
{
    // The svg, metadata and recipe elements are three of the levels: depth 10 takes 7 groups. The
    // depth must be at least 3.
    const QByteArray groups = QByteArray("<g>").repeated(depth - 3);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\">" + groups +
           QByteArray::fromStdString(svg_recipe_metadata(LINE)) +
           QByteArray("</g>").repeated(depth - 3) + "</svg>\n";
}

// An XMP packet whose recipe lies `depth` elements deep.
std::string nested_packet(int depth)
{
    // Four of the levels belong to the packet itself, so depth 10 takes 6 groups, opened just
    // inside the RDF element and closed just before its end tag.
    const std::string packet = recipe_xmp_packet(LINE);
    const std::size_t inside = packet.find("<rdf:RDF");
    QByteArray groups = QByteArray("<g>").repeated(depth - 4);
    QByteArray ends = QByteArray("</g>").repeated(depth - 4);
    // Both positions are looked up in the untouched packet. The end tags go in first because they
    // lie later in the text; the other order would shift their position.
    return std::string(packet)
        .insert(packet.find("</rdf:RDF>"), ends.toStdString())
        .insert(packet.find('>', inside) + 1, groups.toStdString());
}

// `pdf` with its metadata stream compressed as another tool rewrites it,
// `filter` named in its dictionary and the stream's data after `line_end`.
QByteArray metadata_deflated(QByteArray pdf, const QByteArray& filter = "/Filter /FlateDecode",
                             const QByteArray& line_end = "\n")
{
    // The search for the stream starts at the metadata dictionary, so that a page's stream earlier
    // in the file is not taken instead. The 7 skips the keyword and its newline.
    const qsizetype dictionary = pdf.indexOf("/Type /Metadata");
    const qsizetype start = pdf.indexOf("stream\n", dictionary) + 7;
    const qsizetype end = pdf.indexOf("\nendstream", start);
    // The replaced range starts one byte early, at the newline after the keyword, so that line_end
    // takes its place. The old data is copied out by mid() before the replacement.
    pdf.replace(start - 1, end - start + 1, line_end + deflated(pdf.mid(start, end - start)));
    // The dictionary lies before the stream, so its offset still holds after the stream has
    // changed size.
    return pdf.insert(dictionary, filter + '\n');
}

// A recipe whose line spans several PostScript comment lines (100 colours)
// and holds every character XML escapes and one beyond ASCII.
Recipe recipe_with_markup()
{
    Recipe recipe;
    recipe.style = "Circle Art";
    recipe.parameter = "7";
    // All 64 bits matter: a signed integer or a double on the way would not give this value back.
    recipe.seed = 0xfedcba9876543210;
    recipe.position = 4321;
    for (int index = 0; index < 100; ++index) {
        recipe.palette.push_back({static_cast<std::uint8_t>(index), 0x80, 0xff});
    }
    // Each mark would do harm if written raw: < and & open markup, ]]> ends a CDATA section, and a
    // quote ends the JSON string.
    recipe.version = "0.1.0 <beta> & \"rc\" ]]> ä";
    return recipe;
}

const TurtleScreen& drawn_screen()
{
    // Drawn once, at the first call, and shared by the tests as const. Cases that pair this
    // picture with another recipe are sound because only the recipe text is read back.
    static const std::unique_ptr<TurtleScreen> screen = [] {
        auto drawn = std::make_unique<TurtleScreen>(CANVAS_WIDTH, CANVAS_HEIGHT, CANVAS_BG,
                                                    TurtleScreen::DisplayListOnly{});
        draw_recipe(*drawn, recipe_with_markup());
        return drawn;
    }();
    return *screen;
}

QByteArray raw_bytes(const std::string& text)
{
    return QByteArray::fromStdString(text);
}

// A file as one of the program's writers makes it, holding `recipe` (or none).
struct Writer {
    std::string name;
    // Takes the recipe as its JSON line; an empty string asks for a file without one.
    std::function<QByteArray(const std::string& recipe)> file;
};

// The banded PNG writer differs from the rest: it parses the line and draws from it, so it cannot
// be given an empty one.
const std::vector<Writer> WRITERS = {
    {"png_export",
     [](const auto& recipe) { return encode_png(small_picture(), {.recipe = recipe}); }},
    {"png_drawn_a_band_at_a_time",
     [](const auto& recipe) { return render_recipe(parse_recipe(recipe), PictureFormat::PNG); }},
    {"jpeg_export",
     [](const auto& recipe) { return encode_jpeg(small_picture(), 90, {.recipe = recipe}); }},
    {"postscript",
     [](const auto& recipe) { return raw_bytes(postscript_document(drawn_screen(), recipe)); }},
    {"svg", [](const auto& recipe) { return raw_bytes(svg_document(drawn_screen(), recipe)); }},
    {"pdf", [](const auto& recipe) { return pdf_document(drawn_screen(), recipe); }},
};

class RecipeWrittenBy : public ::testing::TestWithParam<Writer> {};

TEST_P(RecipeWrittenBy, ReadsBackAsTheSameLineAndRecipe)
{
    // The text is compared as well as the parsed recipe, because lines that differ in spacing or
    // escapes could parse to the same recipe, and a container must not change a byte.
    const std::string line = recipe_json(recipe_with_markup());
    const std::string found = found_in(GetParam().file(line));
    EXPECT_EQ(found, line);
    EXPECT_EQ(parse_recipe(found), recipe_with_markup());
}

INSTANTIATE_TEST_SUITE_P(Containers, RecipeWrittenBy, ::testing::ValuesIn(WRITERS),
                         testing::CaseName());

struct Container {
    std::string name;
    // Builds the file when its test runs, so listing the cases draws and encodes nothing.
    std::function<QByteArray()> file;
};

// Says the file holds no recipe, and nothing else.
void expect_no_recipe(const QByteArray& file)
{
    // FAIL() returns from this function only, and an exception of another type passes through and
    // fails the test. The message is compared whole, so a refusal for some other reason does not
    // count as holding none.
    try {
        const std::string found = found_in(file);
        FAIL() << "found " << found;
    } catch (const RecipeError& error) {
        EXPECT_STREQ(error.what(), NO_RECIPE);
    }
}

class NoRecipeIn : public ::testing::TestWithParam<Container> {};

TEST_P(NoRecipeIn, IsSaidToHoldNone)
{
    expect_no_recipe(GetParam().file());
}

// Every writer's file without a recipe, then files spoiled where the line is.
std::vector<Container> files_without_a_recipe()
{
    std::vector<Container> files;
    for (const Writer& writer : WRITERS) {
        if (writer.name == "png_drawn_a_band_at_a_time") continue;  // draws a recipe
        files.push_back({writer.name, [file = writer.file] { return file({}); }});
    }
    const QByteArray line = QByteArray::fromStdString(recipe_json(recipe_with_markup()));
    const auto cut_inside_the_line = [line](const QByteArray& file) {
        // Keeps the file up to the recipe's 40th character, so that the recipe begins but has no
        // end. Those characters must stand in the file exactly as in the line, which is why the
        // cut comes ahead of the version and its escaped marks.
        return file.left(file.indexOf(line.left(40)) + 40);
    };
    // Captured by value, because the case runs after this function has returned and its locals are
    // gone.
    files.push_back({"svg_cut_inside_the_recipe", [=] {
                         return cut_inside_the_line(
                             raw_bytes(svg_document(drawn_screen(), line.toStdString())));
                     }});
    files.push_back({"postscript_cut_inside_the_recipe", [=] {
                         return cut_inside_the_line(
                             raw_bytes(postscript_document(drawn_screen(), line.toStdString())));
                     }});
    files.push_back({"svg_recipe_holding_an_element", [=] {
                         QByteArray svg =
                             raw_bytes(svg_document(drawn_screen(), line.toStdString()));
                         // The escaped text becomes a real child element, so the recipe element no
                         // longer holds text alone.
                         return svg.replace("&lt;beta&gt;", "<beta/>");
                     }});
    files.push_back(
        {"svg_prefix_declared_again_for_another_namespace", [] {
             // The nearest declaration of a prefix wins: inside metadata, q means the other
             // namespace, so q:recipe is not this program's element in spite of its name.
             return QByteArray(
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                 "xmlns:q=\"https://quillory.example/ns/recipe/1.0/\"><metadata "
                 "xmlns:q=\"https://example.org/\"><q:recipe>{}</q:recipe></metadata></svg>");
         }});
    files.push_back({"pdf_compressed_metadata_past_the_inflation_bound", [] {
                         // Blank space before the recipe, far more than a packet holds.
                         QByteArray pdf = pdf_document(drawn_screen(), LINE);
                         // 4 MiB of blanks deflate to a small stream, so only a bound on the
                         // inflated size can stop them. They go in before the compression, where
                         // the markup can still be found.
                         pdf.insert(pdf.indexOf("<rdf:RDF"), QByteArray(4 << 20, ' '));
                         return metadata_deflated(pdf);
                     }});
    // The length is given because the bytes include NULs, at which a plain literal would be cut.
    files.push_back({"gif", [] { return QByteArray("GIF89a\x01\x00\x01\x00", 10); }});
    files.push_back({"blank_text", [] { return QByteArray("\xef\xbb\xbf \r\n"); }});
    return files;
}

INSTANTIATE_TEST_SUITE_P(Files, NoRecipeIn, ::testing::ValuesIn(files_without_a_recipe()),
                         testing::CaseName());

class RecipeFoundIn : public ::testing::TestWithParam<Container> {};

TEST_P(RecipeFoundIn, GivesTheLineUnchanged)
{
    EXPECT_EQ(found_in(GetParam().file()), LINE);
}

// The keyword with the NUL that ends it in each of PNG's text chunks.
const QByteArray KEY = QByteArray("quillory-recipe") + '\0';
const QByteArray RECIPE = QByteArray::fromStdString(LINE);
const QByteArray DATE = png_chunk("tEXt", QByteArray("date:create") + '\0' + "2026-12-15");

// The PNG cases differ in what follows the keyword. In tEXt the text comes at once. In zTXt one
// byte names the compression method, 0 for zlib. In iTXt four zero bytes stand for no compression,
// method 0, an empty language tag and an empty translated keyword.
INSTANTIATE_TEST_SUITE_P(
    Containers, RecipeFoundIn,
    ::testing::Values(
        Container{"png_export", [] { return encode_png(small_picture(), {.recipe = LINE}); }},
        Container{"png_after_other_text_chunks",
                  [] { return png_with(DATE + DATE + png_chunk("tEXt", KEY + RECIPE)); }},
        Container{"png_after_the_pixels",
                  [] { return png_with(DATE, png_chunk("tEXt", KEY + RECIPE)); }},
        Container{"png_compressed_text",
                  [] { return png_with(png_chunk("zTXt", KEY + '\0' + deflated(RECIPE))); }},
        Container{"png_international_text",
                  [] { return png_with(png_chunk("iTXt", KEY + QByteArray(4, '\0') + RECIPE)); }},
        Container{"png_compressed_international_text",
                  [] {
                      // Here the flag is 1 for compressed, the method 0 and the language fi with
                      // its NUL; the lone NUL after them ends an empty translated keyword.
                      return png_with(png_chunk(
                          "iTXt", KEY + QByteArray("\1\0fi\0", 5) + '\0' + deflated(RECIPE)));
                  }},
        Container{"jpeg_export", [] { return encode_jpeg(small_picture(), 90, {.recipe = LINE}); }},
        Container{"jpeg_behind_another_tools_packet",
                  [] {
                      // The first packet is well formed but has no recipe, so the search must go
                      // on to the next segment.
                      return jpeg_with(xmp_segment(OTHER_TOOLS_PACKET) +
                                       xmp_segment(recipe_xmp_packet(LINE)));
                  }},
        Container{"jpeg_behind_stray_bytes_and_fill_bytes",
                  [] {
                      // libjpeg skips both, with a warning, as does the walk.
                      return jpeg_with(xmp_segment(OTHER_TOOLS_PACKET) + "\x13\x37\xff\xff" +
                                       xmp_segment(recipe_xmp_packet(LINE)));
                  }},
        Container{
            "jpeg_entities_and_cdata",
            [] {
                std::string escaped = LINE;
                // The line is written in three ways at once: the brace as a numeric reference, one
                // quote as a named entity and the version as CDATA. The reader has to join the
                // pieces into one text with nothing lost between them.
                escaped.replace(0, 1, "&#x7B;");
                escaped.replace(escaped.find("\"Dot"), 1, "&quot;");
                escaped.replace(escaped.find("\"0.1.0\""), 7, "<![CDATA[\"0.1.0\"]]>");
                return jpeg_with(xmp_segment(description(
                    R"(<rdf:Description xmlns:quillory="https://quillory.example/ns/recipe/1.0/">)"
                    "<quillory:recipe>" +
                    escaped + "</quillory:recipe></rdf:Description>")));
            }},
        Container{"jpeg_recipe_as_attribute",
                  [] {
                      // RDF lets a simple property stand as an attribute of its Description. The
                      // attribute is delimited by double quotes, so the line's own must be
                      // entities.
                      const std::string quoted = quotes_as_entities(LINE);
                      return jpeg_with(xmp_segment(description(
                          R"(<rdf:Description xmlns:q="https://quillory.example/ns/recipe/1.0/" )"
                          "q:recipe=\"" +
                          quoted + "\"/>")));
                  }},
        Container{"svg_saved_by_an_editor",
                  [] {
                      // Another prefix, no XML declaration, the line's quotes as entities.
                      const std::string quoted = quotes_as_entities(LINE);
                      return QByteArray(
                                 "\xef\xbb\xbf\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                 "xmlns:q=\"https://quillory.example/ns/recipe/1.0/\">"
                                 "<metadata><q:recipe>") +
                             QByteArray::fromStdString(quoted) + "</q:recipe></metadata></svg>\n";
                  }},
        Container{"pdf_updated_by_appending",
                  [] {
                      // The update's metadata, later in the file, replaces the first.
                      Recipe first = recipe_with_markup();
                      first.version = "0.0.9";
                      // Both metadata streams hold a valid recipe, so the test passes only if the
                      // later one is taken.
                      return pdf_document(drawn_screen(), recipe_json(first)) +
                             "7 0 obj\n<< /Type /Metadata /Subtype /XML >>\nstream\n" +
                             QByteArray::fromStdString(recipe_xmp_packet(LINE)) +
                             "\nendstream\nendobj\n%%EOF\n";
                  }},
        Container{"svg_nested_to_the_deepest_level_read",
                  [] { return nested_svg(static_cast<int>(MAX_XML_DEPTH)); }},
        Container{"svg_with_declarations_comments_and_instructions",
                  [] {
                      // Markup that must not count as elements: a tag in an entity's value, a
                      // quote and ]> inside a comment in the DOCTYPE, a commented metadata tag, a
                      // < in an instruction and a tag in CDATA. Miscounting one would end the
                      // declaration early or upset the nesting.
                      return QByteArray(
                                 "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [ <!ENTITY e \"<g>\"> "
                                 "<!-- ']> --> ]>\n<svg xmlns=\"http://www.w3.org/2000/svg\">"
                                 "<!-- <metadata> --><?editor keep='<'?><g><![CDATA[<g>]]></g>") +
                             QByteArray::fromStdString(svg_recipe_metadata(LINE)) + "</svg>";
                  }},
        Container{"pdf_metadata_compressed_by_another_tool",
                  [] { return metadata_deflated(pdf_document(drawn_screen(), LINE)); }},
        Container{"pdf_metadata_compressed_with_a_filter_array_and_crlf",
                  [] {
                      // PDF also allows the filter as an array, with no space before it, and CRLF
                      // after the stream keyword. A reader that took the carriage return as data
                      // would fail to inflate the stream.
                      return metadata_deflated(pdf_document(drawn_screen(), LINE),
                                               "/Filter[/FlateDecode]", "\r\n");
                  }},
        Container{"pdf_compressed_then_updated_by_appending",
                  [] {
                      Recipe first = recipe_with_markup();
                      first.version = "0.0.9";
                      // The earlier stream is compressed and the later one plain; the later must
                      // win whichever form each has.
                      return metadata_deflated(pdf_document(drawn_screen(), recipe_json(first))) +
                             "7 0 obj\n<< /Type /Metadata /Subtype /XML >>\nstream\n" +
                             QByteArray::fromStdString(recipe_xmp_packet(LINE)) +
                             "\nendstream\nendobj\n%%EOF\n";
                  }},
        Container{"recipe_file_with_byte_order_mark",
                  [] { return QByteArray("\xef\xbb\xbf") + RECIPE + "\r\n"; }}),
    testing::CaseName());

struct HostileRecipe {
    std::string name;
    std::function<QByteArray()> file;
    std::string reason;  // a part of what the refusal says
};

class HostileRecipeFile : public ::testing::TestWithParam<HostileRecipe> {};

TEST_P(HostileRecipeFile, IsRefusedWithAReasonThatQuotesNothingRaw)
{
    // Finding and parsing share one try block, since a refusal may come from either: depth is
    // refused while the recipe is looked for, a repeated key when its JSON is read.
    try {
        (void)parse_recipe(found_in(GetParam().file()));
        FAIL() << "accepted";
    } catch (const RecipeError& error) {
        const std::string reason = error.what();
        EXPECT_NE(reason.find(GetParam().reason), std::string::npos) << reason;
        // Bounds what a refusal may quote, in bytes: a name of 200 characters or a version of a
        // megabyte must not be repeated whole.
        EXPECT_LT(reason.size(), 300u);
        // The escape byte could steer a terminal that prints the message; it has to appear spelled
        // out, as in the terminal_escape_in_style case.
        EXPECT_EQ(reason.find('\x1b'), std::string::npos) << reason;
    }
}

// LINE with the first occurrence of from replaced, as a bare recipe file without a container. The
// text sought must occur in LINE, or replace() throws std::out_of_range.
QByteArray with(std::string from, const std::string& to)
{
    std::string line = LINE;
    return QByteArray::fromStdString(line.replace(line.find(from), from.size(), to));
}

// Parts of the program's Finnish messages: over 65,536 bytes, and nested over 256 levels.
const std::string TOO_LONG = "yli 65 536 tavua";
const std::string DEEP = "sisäkkäin yli 256 tasoa";

INSTANTIATE_TEST_SUITE_P(
    Hostile, HostileRecipeFile,
    ::testing::Values(
        HostileRecipe{"repeated_key",
                      [] { return with("\"version\"", "\"style\":\"Circle Art\",\"version\""); },
                      "\"style\" on siinä kahdesti"},
        HostileRecipe{
            "repeated_key_written_with_an_escape",
            [] { return with("\"version\"", "\"st\\u0079le\":\"Circle Art\",\"version\""); },
            "\"style\" on siinä kahdesti"},
        HostileRecipe{"huge_version", [] { return with("0.1.0", std::string(1 << 20, '9')); },
                      TOO_LONG},
        HostileRecipe{"long_version", [] { return with("0.1.0", std::string(65, '9')); },
                      "yli 64 tavua"},
        HostileRecipe{"long_style_name", [] { return with("Dot Art", std::string(200, 'x')); },
                      "yli 64 tavua"},
        HostileRecipe{"terminal_escape_in_style",
                      [] { return with("Dot Art", "\\u001b]2;pwned\\u0007"); },
                      "\"\\x1b]2;pwned\\x07\""},
        HostileRecipe{"numeric_seed", [] { return with("\"0x1f\"", "31"); }, "siemen on luku"},
        HostileRecipe{"compressed_text_that_inflates_to_megabytes",
                      [] {
                          // 8 MiB of blanks make a small chunk, so the limit has to hold while
                          // inflating. The keyword marks the text as a recipe, so the excess is
                          // refused as too long; PDF metadata past its bound counts as no recipe
                          // instead.
                          const QByteArray bomb = QByteArray(8 << 20, ' ');
                          return png_with(png_chunk("zTXt", KEY + '\0' + deflated(bomb)));
                      },
                      TOO_LONG},
        HostileRecipe{"svg_nested_100000_levels", [] { return nested_svg(100'000); }, DEEP},
        HostileRecipe{"svg_nested_a_level_too_deep",
                      [] { return nested_svg(static_cast<int>(MAX_XML_DEPTH) + 1); }, DEEP},
        HostileRecipe{"svg_declaring_the_namespace_over_and_over",
                      [] {
                          QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\"";
                          // The loop runs to MAX_XML_DEPTH inclusive, one declaration more than
                          // the limit. The elements are only two deep, so the same limit must
                          // cover namespace declarations as well.
                          for (int prefix = 0; prefix <= static_cast<int>(MAX_XML_DEPTH);
                               ++prefix) {
                              svg += " xmlns:q" + QByteArray::number(prefix) +
                                     "=\"https://quillory.example/ns/recipe/1.0/\"";
                          }
                          return svg + "><metadata/></svg>";
                      },
                      DEEP},
        HostileRecipe{"pdf_packet_nested_100000_levels",
                      [] {
                          // The document is written without a recipe, which leaves the appended
                          // packet as the only one to hold it. Its dictionary is empty, and the
                          // packet is expected to be read all the same.
                          return pdf_document(drawn_screen(), "") + "7 0 obj\n<< >>\nstream\n" +
                                 QByteArray::fromStdString(nested_packet(100'000)) +
                                 "\nendstream\nendobj\n";
                      },
                      DEEP},
        HostileRecipe{"nul_byte_in_a_key",
                      [] { return with("\"style\"", std::string("\"sty\0le\"", 8)); },
                      "ohjausmerkki 0x00 (NUL-tavu)"},
        HostileRecipe{"nul_in_a_key_written_as_an_escape",
                      [] { return with("\"style\"", "\"sty\\u0000le\""); },
                      "kentän nimessä \"sty\\x00le\" on ohjausmerkki"},
        HostileRecipe{"long_postscript_comment",
                      [] {
                          // No line is long, at most 79 characters, but joined they hold 2000 * 60
                          // = 120,000 blanks, so the limit has to apply to the recipe put together
                          // from its pieces.
                          QByteArray document = "%!PS-Adobe-3.0\n%%QuilloryRecipe: {";
                          for (int line = 0; line < 2000; ++line) {
                              document += QByteArray(60, ' ') + "\n%%+ ";
                          }
                          return document + "}\n%%EndComments\n";
                      },
                      TOO_LONG}),
    testing::CaseName());

}  // namespace
}  // namespace quillory
