#include "recipe_file.h"

#include <string_view>

#include "imaging_module.h"
#include "postscript_writer.h"
#include "recipe.h"

namespace quillory {
namespace {

std::string_view as_text(std::span<const unsigned char> file)
{
    return {reinterpret_cast<const char*>(file.data()), file.size()};
}

[[noreturn]] void no_recipe()
{
    throw RecipeError(NO_RECIPE);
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

}  // namespace

std::string recipe_text_in(std::span<const unsigned char> file)
{
    const std::string_view text = as_text(file);
    if (text.starts_with("%!PS")) return postscript_recipe(text);
    if (text.starts_with("\x89PNG") || text.starts_with("\xff\xd8")) return recipe_in_image(file);
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos || text[start] != '{') no_recipe();
    const std::size_t end = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(start, end - start + 1));
}

}  // namespace quillory
