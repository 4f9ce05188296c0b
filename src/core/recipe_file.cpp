/*
 * Extracts the recipe's text from a file held in memory. The leading bytes choose the reader
 * (PostScript, PNG, JPEG, or else plain text), and no file name is consulted. The readers return
 * an owned copy, or throw RecipeError when there is no recipe or it is too long; whether the text
 * is valid JSON is not checked here.
 */
#include "recipe_file.h"

#include <stdexcept>
#include <string_view>

#include "jpeg_xmp.h"
#include "png_text.h"
#include "postscript_writer.h"
#include "recipe.h"

namespace quillory {
namespace {

constexpr std::string_view UTF8_BYTE_ORDER_MARK = "\xef\xbb\xbf";

std::string_view as_text(std::span<const unsigned char> file)
{
    return {reinterpret_cast<const char*>(file.data()), file.size()};
}

[[noreturn]] void no_recipe()
{
    throw RecipeError(NO_RECIPE);
}

std::string within_bound(std::string_view recipe)
{
    if (recipe.size() > MAX_RECIPE_BYTES) throw RecipeError(RECIPE_TOO_LONG);
    return std::string(recipe);
}

// The header's recipe comment and its continuation lines, joined.
std::string postscript_recipe(std::string_view document)
{
    // Ending the search at the header keeps the same words further down from being taken for a
    // recipe. Without %%EndComments the whole document is searched.
    const std::size_t header_end = document.find("\n%%EndComments");
    const std::size_t start = document.substr(0, header_end).find(POSTSCRIPT_RECIPE_COMMENT);
    if (start == std::string_view::npos) no_recipe();
    std::string recipe;
    std::string_view rest = document.substr(start + POSTSCRIPT_RECIPE_COMMENT.size());
    while (true) {
        const std::size_t line_end = rest.find('\n');
        // A recipe line must end in a newline; a file cut off in the middle of one counts as
        // holding no recipe.
        if (line_end == std::string_view::npos) no_recipe();
        // Pieces join with nothing between them: {"a and, after its %%+ prefix, b"} give {"ab"}.
        // The bound is tested after each piece, so endless continuation lines cannot keep the
        // string growing.
        recipe += rest.substr(0, line_end);
        if (recipe.size() > MAX_RECIPE_BYTES) throw RecipeError(RECIPE_TOO_LONG);
        rest.remove_prefix(line_end + 1);
        if (!rest.starts_with(POSTSCRIPT_CONTINUATION)) return recipe;
        rest.remove_prefix(POSTSCRIPT_CONTINUATION.size());
    }
}

std::string png_recipe(std::span<const unsigned char> file)
{
    try {
        // An oversized text arrives as length_error and is translated, so that callers meet
        // RecipeError as with the other formats.
        if (auto recipe = png_text(file, PNG_RECIPE_KEY, MAX_RECIPE_BYTES)) return *recipe;
    } catch (const std::length_error&) {
        throw RecipeError(RECIPE_TOO_LONG);
    }
    no_recipe();
}

// The first XMP packet that names a recipe; a packet may be any tool's.
std::string jpeg_recipe(std::span<const unsigned char> file)
{
    for (const std::string_view packet : jpeg_xmp_packets(file)) {
        // Packets without the property are passed over; the first that has it decides, even when
        // its recipe turns out too long.
        if (auto recipe = xmp_property(packet, RECIPE_XMP_NAMESPACE, RECIPE_XMP_PROPERTY)) {
            return within_bound(*recipe);
        }
    }
    no_recipe();
}

// A file holding just the line, perhaps with blank space and a byte-order
// mark around it, as text editors save it.
std::string plain_recipe(std::string_view text)
{
    if (text.starts_with(UTF8_BYTE_ORDER_MARK)) text.remove_prefix(UTF8_BYTE_ORDER_MARK.size());
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    // Empty or blank text has no start, which must be tested before indexing. Once a start exists,
    // the search for the end below cannot fail.
    if (start == std::string_view::npos || text[start] != '{') no_recipe();
    const std::size_t end = text.find_last_not_of(" \t\r\n");
    return within_bound(text.substr(start, end - start + 1));
}

}  // namespace

std::string recipe_text_in(std::span<const unsigned char> file)
{
    const std::string_view text = as_text(file);
    if (text.starts_with("%!PS")) return postscript_recipe(text);
    if (text.starts_with("\x89PNG")) return png_recipe(file);
    if (text.starts_with("\xff\xd8")) return jpeg_recipe(file);
    return plain_recipe(text);
}

}  // namespace quillory
