#include "recipe_file.h"

#include <string_view>

#include "image_encoding.h"
#include "postscript_writer.h"
#include "recipe.h"
#include "vips_bridge.h"

namespace quillory {
namespace {

std::string_view as_text(std::span<const unsigned char> file)
{
    return {reinterpret_cast<const char*>(file.data()), file.size()};
}

[[noreturn]] void no_recipe()
{
    throw RecipeError("Tiedostossa ei ole Quillory-reseptiä.");
}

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
        rest.remove_prefix(line_end + 1);
        if (!rest.starts_with(POSTSCRIPT_CONTINUATION)) return recipe;
        rest.remove_prefix(POSTSCRIPT_CONTINUATION.size());
    }
}

std::string image_recipe(std::span<const unsigned char> file)
{
    ensure_vips_started();
    try {
        const vips::VImage image = vips::VImage::new_from_buffer(file.data(), file.size(), "");
        if (image.get_typeof(PNG_RECIPE_FIELD) != 0) return image.get_string(PNG_RECIPE_FIELD);
        if (image.get_typeof(VIPS_META_XMP_NAME) == 0) no_recipe();
        std::size_t length = 0;
        const void* blob = image.get_blob(VIPS_META_XMP_NAME, &length);
        const std::string_view packet(static_cast<const char*>(blob), length);
        constexpr std::string_view open = "<quillory:recipe>";
        const std::size_t start = packet.find(open);
        const std::size_t end = packet.find("</quillory:recipe>");
        if (start == std::string_view::npos || end == std::string_view::npos || end < start) {
            no_recipe();
        }
        return xml_unescaped(packet.substr(start + open.size(), end - start - open.size()));
    } catch (const vips::VError&) {
        vips_error_clear();
        no_recipe();
    }
}

}  // namespace

std::string recipe_text_in(std::span<const unsigned char> file)
{
    const std::string_view text = as_text(file);
    if (text.starts_with("%!PS")) return postscript_recipe(text);
    if (text.starts_with("\x89PNG") || text.starts_with("\xff\xd8")) return image_recipe(file);
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos || text[start] != '{') no_recipe();
    const std::size_t end = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(start, end - start + 1));
}

}  // namespace quillory
