// Where a recipe is found in a file that some tool has copied or edited, and
// how a hostile one is refused.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>

#include <functional>
#include <span>
#include <string>

#include "imaging.h"
#include "recipe.h"
#include "recipe_file.h"
#include "test_support.h"

namespace quillory {
namespace {

using testing::big_endian;
using testing::png_chunk;

// The cases below cut and replace at "Dot Art", "0.1.0", the quoted seed and the opening brace, so
// these have to stay as they are.
const std::string LINE =
    R"({"quillory":1,"style":"Dot Art","parameter":"100","seed":"0x1f","position":7,)"
    R"("palette":["#112233","#aa5500"],"canvas":[980,700],"version":"0.1.0"})";

std::string found_in(const QByteArray& file)
{
    return recipe_text_in(std::span(reinterpret_cast<const unsigned char*>(file.constData()),
                                    static_cast<std::size_t>(file.size())));
}

QImage small_picture()
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image;
}

QByteArray deflated(const QByteArray& text)
{
    return qCompress(text).mid(4);  // Qt puts the length before the zlib stream
}

// An exported PNG without a recipe, `before` put after its header chunk and
// `after` just before its end.
QByteArray png_with(const QByteArray& before, const QByteArray& after = {})
{
    QByteArray png = encode_png(small_picture());
    // The signature is 8 bytes and IHDR 25: length 4, type 4, data 13, checksum 4. Inserting at 33
    // keeps IHDR first, as PNG demands.
    png.insert(8 + 25, before);  // signature, IHDR
    // An empty IEND chunk is 12 bytes; the size is read after the first insert, so it counts what
    // that added.
    png.insert(png.size() - 12, after);
    return png;
}

QByteArray xmp_segment(const std::string& packet)
{
    // The identifier is 28 characters and a zero byte; the explicit length of 29 keeps that zero.
    const QByteArray data =
        QByteArray("http://ns.adobe.com/xap/1.0/", 29) + QByteArray::fromStdString(packet);
    // The length counts its own two bytes but not the marker, and goes out high byte first: 300
    // bytes of data give 302, written as 01 2e. With 16 bits for it, data may be at most 65533
    // bytes.
    const auto length = static_cast<std::uint16_t>(data.size() + 2);
    return QByteArray("\xff\xe1", 2) + char(length >> 8) + char(length & 0xff) + data;
}

QByteArray jpeg_with(const QByteArray& segments)
{
    // Offset 2 is just behind the start-of-image marker, so the added segments come before those
    // the encoder wrote.
    return encode_jpeg(small_picture(), 90).insert(2, segments);
}

std::string description(const std::string& inside)
{
    return R"(<?xpacket begin="" id="W5M0MpCehiHzreSzNTczkc9d"?><x:xmpmeta xmlns:x="adobe:ns:meta/">)"
           R"(<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">)" +
           inside + "</rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>";
}

const std::string OTHER_TOOLS_PACKET =
    description(R"(<rdf:Description rdf:about="" xmlns:xmp="http://ns.adobe.com/xap/1.0/">)"
                R"(<xmp:CreatorTool>Some Editor</xmp:CreatorTool></rdf:Description>)");

struct Container {
    std::string name;
    std::function<QByteArray()> file;
};

class RecipeFoundIn : public ::testing::TestWithParam<Container> {};

TEST_P(RecipeFoundIn, GivesTheLineUnchanged)
{
    EXPECT_EQ(found_in(GetParam().file()), LINE);
}

const QByteArray KEY = QByteArray("quillory-recipe") + '\0';
const QByteArray RECIPE = QByteArray::fromStdString(LINE);
const QByteArray DATE = png_chunk("tEXt", QByteArray("date:create") + '\0' + "2026-12-15");

// The zTXt case has one more zero after the key, the compression method. In the plain iTXt case
// four zeros stand for flag, method, empty language and empty translated keyword.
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
                      // Flag 1 says compressed, method 0 is zlib, then comes the language fi with
                      // its zero; the separate zero ends an empty translated keyword.
                      return png_with(png_chunk(
                          "iTXt", KEY + QByteArray("\1\0fi\0", 5) + '\0' + deflated(RECIPE)));
                  }},
        Container{"jpeg_export", [] { return encode_jpeg(small_picture(), 90, {.recipe = LINE}); }},
        Container{"jpeg_behind_another_tools_packet",
                  [] {
                      return jpeg_with(xmp_segment(OTHER_TOOLS_PACKET) +
                                       xmp_segment(recipe_xmp_packet(LINE)));
                  }},
        Container{
            "jpeg_entities_and_cdata",
            [] {
                // The reader has to join character references, plain text and CDATA into one
                // value. Each find runs on the text as already changed, so earlier replacements do
                // not shift its place.
                std::string escaped = LINE;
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
                      // Quotes are escaped since the attribute itself stands in double quotes. The
                      // prefix is q here, bound to the same namespace as above, so a search for a
                      // fixed prefix would miss it.
                      std::string quoted;
                      for (const char character : LINE) {
                          quoted +=
                              character == '"' ? std::string("&quot;") : std::string(1, character);
                      }
                      return jpeg_with(xmp_segment(description(
                          R"(<rdf:Description xmlns:q="https://quillory.example/ns/recipe/1.0/" )"
                          "q:recipe=\"" +
                          quoted + "\"/>")));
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
    // Finding and parsing share the try block, since either step may be the one that refuses.
    try {
        (void)parse_recipe(found_in(GetParam().file()));
        FAIL() << "accepted";
    } catch (const RecipeError& error) {
        const std::string reason = error.what();
        EXPECT_NE(reason.find(GetParam().reason), std::string::npos) << reason;
        // The bound holds for inputs of a megabyte too, so the message cannot repeat such a value
        // in full.
        EXPECT_LT(reason.size(), 300u);
        EXPECT_EQ(reason.find('\x1b'), std::string::npos) << reason;
    }
}

QByteArray with(std::string from, const std::string& to)
{
    // Replaces the first occurrence; from must be in LINE, or replace throws std::out_of_range.
    std::string line = LINE;
    return QByteArray::fromStdString(line.replace(line.find(from), from.size(), to));
}

const std::string TOO_LONG = "yli 65 536 tavua";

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
                          // 8 MiB of spaces deflate to a few kilobytes, so the limit has to apply
                          // to the inflated text, not to the chunk.
                          const QByteArray bomb = QByteArray(8 << 20, ' ');
                          return png_with(png_chunk("zTXt", KEY + '\0' + deflated(bomb)));
                      },
                      TOO_LONG},
        HostileRecipe{"long_postscript_comment",
                      [] {
                          // The lines stay short, but 2000 continuations of 60 spaces join to more
                          // than 120 000 bytes.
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
