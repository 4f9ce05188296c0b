/*
 * Supplies one good recipe and a table of ways to spoil it. Each row takes the good recipe's JSON
 * line, changes one thing in it and names the Finnish words the refusal must contain. The rows
 * find their text by literal search, so the values in the sample, the spelling of its JSON and the
 * strings in the table have to change together.
 */
#include "refused_recipes.h"

namespace quillory::testing {

Recipe sample_recipe()
{
    Recipe recipe;
    recipe.style = "Random Walk Art";
    recipe.parameter = "A4";
    recipe.seed = 0xfedcba9876543210;  // beyond the 53 bits a JSON number keeps
    recipe.position = 123456;
    recipe.palette = {{0x11, 0x22, 0x33}, {0xaa, 0x55, 0x00}, {0xff, 0xfa, 0xf0}};
    return recipe;
}

std::string replaced(std::string line, const std::string& from, const std::string& to)
{
    // A text that does not occur makes find return npos, and replace then throws
    // std::out_of_range, so a row that no longer matches the JSON stops loudly instead of handing
    // on an unspoiled line.
    return line.replace(line.find(from), from.size(), to);
}

const std::vector<BadRecipe>& refused_recipes()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for parameterised tests that hold on to it.
    static const std::vector<BadRecipe> table{
        BadRecipe{"cut short", [](std::string line) { return line.substr(0, line.size() / 2); },
                  "se ei ole kokonainen JSON-olio"},
        BadRecipe{"no JSON", [](std::string) { return std::string("Dot Art, 100"); },
                  "se ei ole kokonainen JSON-olio"},
        BadRecipe{
            "unknown format",
            [](std::string line) { return replaced(line, "\"quillory\":1", "\"quillory\":2"); },
            "tuntematon reseptin muoto"},
        BadRecipe{"unknown style",
                  [](std::string line) { return replaced(line, "Random Walk Art", "Square Art"); },
                  "tuntematon tyyli \"Square Art\""},
        BadRecipe{"parameter not offered",
                  [](std::string line) { return replaced(line, "\"A4\"", "\"A5\""); },
                  "ei ole asetusta \"A5\""},
        BadRecipe{"colour not a code",
                  [](std::string line) { return replaced(line, "#aa5500", "#aa550"); },
                  "väri \"#aa550\" ei ole muotoa #rrggbb"},
        BadRecipe{"colour named",
                  [](std::string line) { return replaced(line, "#aa5500", "orange"); },
                  "väri \"orange\" ei ole muotoa #rrggbb"},
        BadRecipe{
            "empty palette",
            [](std::string line) { return replaced(line, R"("#112233","#aa5500","#fffaf0")", ""); },
            "paletissa on oltava 1–100 väriä"},
        BadRecipe{"101 colours",
                  [](std::string line) {
                      std::string many = "\"#000000\"";
                      // One colour before the loop and 100 added in it make 101, one past the
                      // limit of 100.
                      for (int index = 0; index < 100; ++index) many += ",\"#000000\"";
                      return replaced(line, R"("#112233","#aa5500","#fffaf0")", many);
                  },
                  "paletissa on oltava 1–100 väriä"},
        BadRecipe{"other canvas",
                  [](std::string line) { return replaced(line, "[980,700]", "[1000,700]"); },
                  "piirtopinnan koko ei ole 980 × 700"},
        BadRecipe{"other canvas height",
                  [](std::string line) { return replaced(line, "[980,700]", "[980,701]"); },
                  "piirtopinnan koko ei ole 980 × 700"},
        BadRecipe{"seed as a number",
                  [](std::string line) {
                      // The same value as the sample's seed, in decimal and without quotes, so the
                      // JSON type is the one thing wrong with it.
                      return replaced(line, "\"0xfedcba9876543210\"", "18364758544493064720");
                  },
                  "siemen on luku"},
        BadRecipe{"negative position",
                  [](std::string line) { return replaced(line, "123456", "-1"); },
                  "kenttä \"position\" ei ole luonnollinen luku"},
        BadRecipe{"fractional position",
                  [](std::string line) { return replaced(line, "123456", "1.5"); },
                  "kenttä \"position\" ei ole luonnollinen luku"}};
    return table;
}

}  // namespace quillory::testing
