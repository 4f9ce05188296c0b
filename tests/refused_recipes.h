#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "recipe/recipe.h"

namespace quillory::testing {

// A recipe of every field, its seed beyond the 53 bits a JSON number keeps.
Recipe sample_recipe();

// `line` with the first `from` replaced by `to`.
std::string replaced(std::string line, const std::string& from, const std::string& to);

// A recipe line spoiled one way, and what the refusal says was wrong.
struct BadRecipe {
    std::string name;
    std::function<std::string(std::string)> spoil;  // of a good line
    std::string reason;                             // what the message says was wrong
};

// A row in a test failure reads as its name.
inline void PrintTo(const BadRecipe& row, std::ostream* out)
{
    *out << row.name;
}

// Lines parse_recipe refuses, each spoiled from recipe_json(sample_recipe()),
// for every way a recipe reaches the program to be tried with.
const std::vector<BadRecipe>& refused_recipes();

}  // namespace quillory::testing
