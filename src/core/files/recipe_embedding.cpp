#include "files/recipe_embedding.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <vector>

#include "files/jpeg_xmp.h"
#include "files/pdf_xmp.h"
#include "files/png_text.h"
#include "files/xml_reader.h"
#include "files/zlib_inflation.h"
#include "recipe/recipe.h"

namespace quillory {
namespace {

constexpr std::string_view RECIPE_XMP_NAMESPACE = "https://quillory.example/ns/recipe/1.0/";
constexpr std::string_view RECIPE_XMP_PROPERTY = "recipe";

static_assert(std::string_view(PNG_RECIPE_FIELD).ends_with(PNG_RECIPE_KEY));
static_assert(MAX_XML_DEPTH == 256, "XML_TOO_DEEP names the depth");

[[noreturn]] void no_recipe()
{
    throw RecipeError(NO_RECIPE);
}

std::string within_bound(std::string_view recipe)
{
    if (recipe.size() > MAX_RECIPE_BYTES) throw RecipeError(RECIPE_TOO_LONG);
    return std::string(recipe);
}

// Text with XML's special characters written as entities.
std::string xml_escaped(std::string_view text)
{
    std::string escaped;
    for (const char character : text) {
        if (character == '&')
            escaped += "&amp;";
        else if (character == '<')
            escaped += "&lt;";
        else if (character == '>')
            escaped += "&gt;";
        else
            escaped += character;
    }
    return escaped;
}

// The recipe property of an XMP packet or any XML document, or nothing.
std::optional<std::string> xml_recipe(std::string_view xml)
{
    try {
        return xml_property(xml, RECIPE_XMP_NAMESPACE, RECIPE_XMP_PROPERTY, MAX_RECIPE_BYTES);
    } catch (const std::length_error&) {
        throw RecipeError(RECIPE_TOO_LONG);
    } catch (const XmlTooDeep&) {
        throw RecipeError(XML_TOO_DEEP);
    }
}

}  // namespace

// PNG: a text chunk.

std::string png_recipe_chunk_data(std::string_view recipe)
{
    std::string data(PNG_RECIPE_KEY);
    data += '\0';
    data += recipe;
    return data;
}

namespace {

std::string png_recipe(std::span<const unsigned char> file)
{
    try {
        if (auto recipe = png_text(file, PNG_RECIPE_KEY, MAX_RECIPE_BYTES)) return *recipe;
    } catch (const std::length_error&) {
        throw RecipeError(RECIPE_TOO_LONG);
    }
    no_recipe();
}

}  // namespace

// JPEG and PDF: an XMP packet.

std::string recipe_xmp_packet(std::string_view recipe)
{
    return "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
           "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">"
           "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
           "<rdf:Description rdf:about=\"\" xmlns:quillory=\"" +
           std::string(RECIPE_XMP_NAMESPACE) + "\"><quillory:recipe>" + xml_escaped(recipe) +
           "</quillory:recipe></rdf:Description></rdf:RDF></x:xmpmeta>"
           "<?xpacket end=\"r\"?>";
}

namespace {

// The first XMP packet that names a recipe; a packet may be any tool's.
std::string jpeg_recipe(std::span<const unsigned char> file)
{
    for (const std::string_view packet : jpeg_xmp_packets(file)) {
        if (auto recipe = xml_recipe(packet)) return *recipe;
    }
    no_recipe();
}

// The most of a compressed metadata packet inflated: the longest recipe,
// escaped, and room for what other tools write around it.
constexpr std::size_t MAX_XMP_PACKET_BYTES = 2 * MAX_RECIPE_BYTES;
// The most of all of a PDF's compressed packets inflated, so that a file of
// many small ones that each inflate to the bound is read in milliseconds.
constexpr std::size_t MAX_INFLATED_XMP_BYTES = 64 * MAX_XMP_PACKET_BYTES;

// The last packet that names a recipe: a PDF saved again by appending (an
// incremental update) puts its newer metadata after the old.
std::string pdf_recipe(std::string_view document)
{
    const std::vector<PdfXmpPacket> packets = pdf_xmp_packets(document);
    std::size_t inflation_left = MAX_INFLATED_XMP_BYTES;
    for (auto packet = packets.rbegin(); packet != packets.rend() && inflation_left > 0; ++packet) {
        std::optional<std::string> inflated;
        if (packet->deflated) {
            inflated =
                inflated_start(packet->stored, std::min(MAX_XMP_PACKET_BYTES, inflation_left));
            inflation_left -= inflated ? inflated->size() : 0;
            if (!inflated) continue;
        }
        if (auto recipe = xml_recipe(inflated ? *inflated : packet->stored)) return *recipe;
    }
    no_recipe();
}

}  // namespace

// PostScript: a header comment.

namespace {

constexpr std::string_view POSTSCRIPT_RECIPE_COMMENT = "%%QuilloryRecipe: ";
constexpr std::string_view POSTSCRIPT_CONTINUATION = "%%+ ";

// The longest line DSC allows, its line end not counted.
constexpr std::size_t DSC_LINE_CHARS = 255;
// Longest piece of the recipe on one comment line. The recipe is ASCII (see
// recipe_json), so a piece's bytes are its characters. Kept at 200, below the
// bound, so that an older export renders again to the same bytes.
constexpr std::size_t RECIPE_PIECE = 200;
static_assert(std::max(POSTSCRIPT_RECIPE_COMMENT.size(), POSTSCRIPT_CONTINUATION.size()) +
                      RECIPE_PIECE <=
                  DSC_LINE_CHARS,
              "a recipe comment line stays within DSC's bound");

}  // namespace

std::string postscript_recipe_comment(std::string_view recipe)
{
    std::string comment;
    std::string_view lead = POSTSCRIPT_RECIPE_COMMENT;
    for (std::size_t start = 0; start < recipe.size(); start += RECIPE_PIECE) {
        comment += lead;
        comment += recipe.substr(start, RECIPE_PIECE);
        comment += '\n';
        lead = POSTSCRIPT_CONTINUATION;
    }
    return comment;
}

namespace {

// The header's recipe comment and its continuation lines, joined.
std::string postscript_recipe(std::string_view document)
{
    const std::size_t header_end = document.find("\n%%EndComments");
    const std::size_t start = document.substr(0, header_end).find(POSTSCRIPT_RECIPE_COMMENT);
    if (start == std::string_view::npos) no_recipe();
    std::string recipe;
    std::string_view rest = document.substr(start + POSTSCRIPT_RECIPE_COMMENT.size());
    while (true) {
        const std::size_t line_end = rest.find('\n');
        if (line_end == std::string_view::npos) no_recipe();
        recipe += rest.substr(0, line_end);
        if (recipe.size() > MAX_RECIPE_BYTES) throw RecipeError(RECIPE_TOO_LONG);
        rest.remove_prefix(line_end + 1);
        if (!rest.starts_with(POSTSCRIPT_CONTINUATION)) return recipe;
        rest.remove_prefix(POSTSCRIPT_CONTINUATION.size());
    }
}

}  // namespace

// SVG: a metadata element.

std::string svg_recipe_metadata(std::string_view recipe)
{
    if (recipe.empty()) return {};
    return "<metadata><quillory:recipe xmlns:quillory=\"" + std::string(RECIPE_XMP_NAMESPACE) +
           "\">" + xml_escaped(recipe) + "</quillory:recipe></metadata>\n";
}

namespace {

std::string svg_recipe(std::string_view document)
{
    if (auto recipe = xml_recipe(document)) return *recipe;
    no_recipe();
}

// A recipe file: the line alone.

constexpr std::string_view UTF8_BYTE_ORDER_MARK = "\xef\xbb\xbf";

// Text without the byte-order mark and blank space that text editors put
// around it.
std::string_view trimmed(std::string_view text)
{
    if (text.starts_with(UTF8_BYTE_ORDER_MARK)) text.remove_prefix(UTF8_BYTE_ORDER_MARK.size());
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) return {};
    const std::size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(start, end - start + 1);
}

}  // namespace

std::string recipe_text_in(std::span<const unsigned char> file)
{
    const std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
    if (text.starts_with("%!PS")) return postscript_recipe(text);
    if (text.starts_with("\x89PNG")) return png_recipe(file);
    if (text.starts_with("\xff\xd8")) return jpeg_recipe(file);
    if (text.starts_with("%PDF-")) return pdf_recipe(text);
    const std::string_view content = trimmed(text);
    if (content.starts_with('<')) return svg_recipe(content);
    if (content.starts_with('{')) return within_bound(content);
    no_recipe();
}

}  // namespace quillory
