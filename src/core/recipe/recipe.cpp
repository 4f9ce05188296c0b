/*
 * Turns a recipe into a line of JSON, reads such a line back strictly, and replays it as a
 * drawing. parse_recipe works from checks on the whole text down to single fields, and its helpers
 * either return a usable value or leave through refuse, so no half-read Recipe gets out.
 * draw_recipe looks up the style and tests the position again, since a Recipe can also be filled
 * in without the parser. Messages are in Finnish, and unrecognised text from the input passes
 * through quoted before it enters one.
 */
#include "recipe/recipe.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

#include "drawing/art_styles.h"
#include "drawing/random.h"
#include "palette/palette.h"
#include "recipe/json_keys.h"
#include "recipe/shown_text.h"

namespace quillory {
namespace {

// Written under "quillory" and required there by parse_recipe, so changing it makes lines already
// saved unreadable.
constexpr int RECIPE_FORMAT = 1;

// `text` (UTF-8) as a JSON string in ASCII alone, other characters written
// as \u escapes, so that every file holds the line byte for byte: a PNG
// text chunk is read as Latin-1, a PostScript header is 7-bit. Style names
// and parameters are plain ASCII, but nothing in them may end the string early.
std::string json_string(std::string_view text)
{
    std::string quoted = "\"";
    // Works on UTF-16 units, so a character beyond U+FFFF becomes two escapes, the surrogate pair
    // JSON expects. Control characters below 0x20 are dropped, not escaped, so a text holding one
    // does not read back equal.
    for (const QChar unit : QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))) {
        const char16_t code = unit.unicode();
        if (code < 0x20) continue;
        if (code == '"' || code == '\\') quoted += '\\';
        if (code < 0x80) {
            quoted += static_cast<char>(code);
        } else {
            // Six characters of escape and the terminating NUL.
            char escape[7];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(code));
            quoted += escape;
        }
    }
    return quoted + '"';
}

std::string hex_number(std::uint64_t value)
{
    // A 64-bit value has at most 16 hexadecimal digits, and to_chars adds no NUL. With the prefix
    // that makes 18 characters, the longest seed that seed_field accepts.
    char digits[17];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, 16).ptr;
    return "0x" + std::string(digits, end);
}

[[noreturn]] void refuse(const std::string& why)
{
    throw RecipeError("Resepti ei kelpaa: " + why + ".");
}

// The longest style name, parameter, seed or version read: the real ones
// are a few letters, and a message quotes them.
constexpr std::size_t MAX_TEXT_FIELD_BYTES = 64;

std::string quoted(std::string_view text)
{
    return '"' + shown_text(text) + '"';
}

std::string text_field(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    const std::string field = std::string("kenttä \"") + key + '"';
    if (value.isUndefined()) refuse(field + " puuttuu");
    if (!value.isString()) refuse(field + " ei ole teksti");
    std::string text = value.toString().toStdString();
    if (text.size() > MAX_TEXT_FIELD_BYTES) {
        refuse(field + " on yli " + std::to_string(MAX_TEXT_FIELD_BYTES) + " tavua pitkä");
    }
    return text;
}

// Takes the position as text because one read from JSON may be a double too large for a 64-bit
// integer.
[[noreturn]] void refuse_far_position(const std::string& position)
{
    refuse("sijainti " + position + " on liian kaukana: toisto ulottuu enintään sijaintiin " +
           std::to_string(MAX_REPLAY_POSITION));
}

void check_replayable(std::uint64_t position)
{
    if (position > MAX_REPLAY_POSITION) refuse_far_position(std::to_string(position));
}

// A whole number from 0 to MAX_REPLAY_POSITION (JSON numbers are doubles,
// exact far beyond that).
std::uint64_t position_field(const QJsonObject& object)
{
    // A missing or non-numeric position becomes -1 and is refused along with the negative ones;
    // 2.5 fails the floor test.
    const double value = object.value(QLatin1String("position")).toDouble(-1);
    if (!(value >= 0) || value != std::floor(value)) {
        refuse("kenttä \"position\" ei ole luonnollinen luku");
    }
    // Must come before the cast: converting a double beyond the range of uint64_t is undefined.
    if (value > static_cast<double>(MAX_REPLAY_POSITION)) {
        refuse_far_position(QByteArray::number(value, 'g', 17).toStdString());
    }
    return static_cast<std::uint64_t>(value);
}

std::uint64_t seed_field(const QJsonObject& object)
{
    // Tested before text_field, which would say only that the field is not text and not why a
    // number will not do.
    if (object.value(QLatin1String("seed")).isDouble()) {
        refuse(
            "siemen on luku, vaikka sen on oltava tekstiä kuten \"0x1f\": JSON-luku säilyttää "
            "vain 53 bittiä");
    }
    const std::string text = text_field(object, "seed");
    std::uint64_t seed = 0;
    const char* end = text.data() + text.size();
    // The prefix and 1 to 16 digits, so the value cannot overflow 64 bits. from_chars must also
    // reach the end: "0x1f" gives 31, while "0x1g" stops at the g and is refused.
    const bool hex = text.starts_with("0x") && text.size() > 2 && text.size() <= 18;
    if (!hex || std::from_chars(text.data() + 2, end, seed, 16).ptr != end) {
        refuse("siemen " + quoted(text) + " ei ole heksadesimaaliluku");
    }
    return seed;
}

Rgb colour_of(const QJsonValue& value)
{
    if (!value.isString()) refuse("paletin värit on kirjoitettava tekstinä muodossa #rrggbb");
    const std::string code = value.toString().toStdString();
    unsigned int packed = 0;
    const char* end = code.data() + code.size();
    // Exactly six digits must follow the #, all of them consumed. "#ff8000" packs to 0xff8000,
    // which the shifts by 16, 8 and 0, each cut to a byte, split into 255, 128 and 0.
    if (code.size() != 7 || code[0] != '#' ||
        std::from_chars(code.data() + 1, end, packed, 16).ptr != end) {
        refuse("väri " + quoted(code) + " ei ole muotoa #rrggbb");
    }
    return {static_cast<std::uint8_t>(packed >> 16), static_cast<std::uint8_t>(packed >> 8),
            static_cast<std::uint8_t>(packed)};
}

Palette palette_field(const QJsonObject& object)
{
    // toArray gives an empty array for a missing field or another type, so the size check refuses
    // those too.
    const QJsonArray codes = object.value(QLatin1String("palette")).toArray();
    if (codes.isEmpty() || static_cast<std::size_t>(codes.size()) > PALETTE_CAP) {
        refuse("paletissa on oltava 1–" + std::to_string(PALETTE_CAP) + " väriä");
    }
    Palette palette;
    for (const QJsonValue& code : codes) palette.push_back(colour_of(code));
    return palette;
}

// JSON allows no control character inside its text but blank space, and
// Qt's reader takes one in a key without a word: "sty\0le" would then be
// reported as a missing "style".
void check_no_control_bytes(std::string_view json)
{
    const auto control = std::ranges::find_if(json, [](char character) {
        // Where char is signed, the bytes of a UTF-8 character such as ä are negative and would
        // pass for control characters without this cast.
        const auto byte = static_cast<unsigned char>(character);
        return byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r';
    });
    if (control == json.end()) return;
    char code[5];
    std::snprintf(code, sizeof code, "0x%02x", static_cast<unsigned>(*control));
    refuse(std::string("siinä on ohjausmerkki ") + code + (*control == 0 ? " (NUL-tavu)" : "") +
           ", jota reseptissä ei saa olla");
}

// A key written with an escape ("sty\u0000le") is no key of a recipe either.
void check_keys_printable(const QJsonObject& object)
{
    for (const QString& key : object.keys()) {
        if (std::ranges::any_of(key, [](QChar unit) { return unit.unicode() < 0x20; })) {
            refuse("kentän nimessä " + quoted(key.toStdString()) + " on ohjausmerkki");
        }
    }
}

const ArtStyle& style_named(const std::string& name)
{
    const ArtStyle* style = find_style(name);
    if (style == nullptr) refuse("tuntematon tyyli " + quoted(name));
    return *style;
}

}  // namespace

Recipe recipe_for_next_drawing(std::string style, std::string parameter, Palette palette)
{
    Recipe recipe;
    recipe.style = std::move(style);
    recipe.parameter = std::move(parameter);
    // Seed and position must be read before the drawing takes its first number; a later position
    // would make the replay skip outputs that the picture used.
    recipe.seed = random_engine().start_seed();
    recipe.position = random_engine().position();
    recipe.palette = std::move(palette);
    return recipe;
}

std::string recipe_json(const Recipe& recipe)
{
    std::string json = "{\"quillory\":" + std::to_string(RECIPE_FORMAT);
    json += ",\"style\":" + json_string(recipe.style);
    json += ",\"parameter\":" + json_string(recipe.parameter);
    json += ",\"seed\":\"" + hex_number(recipe.seed) + '"';
    json += ",\"position\":" + std::to_string(recipe.position);
    json += ",\"palette\":[";
    for (std::size_t index = 0; index < recipe.palette.size(); ++index) {
        if (index > 0) json += ',';
        json += '"' + hex_code(recipe.palette[index]) + '"';
    }
    json += "],\"canvas\":[" + std::to_string(recipe.width) + ',' + std::to_string(recipe.height);
    json += "],\"version\":" + json_string(recipe.version) + '}';
    return json;
}

Recipe parse_recipe(std::string_view json)
{
    if (json.size() > MAX_RECIPE_BYTES) throw RecipeError(RECIPE_TOO_LONG);
    check_no_control_bytes(json);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray(json.data(), static_cast<qsizetype>(json.size())), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        refuse("se ei ole kokonainen JSON-olio");
    }
    // Comes after the parser has accepted the text, which the scan relies on, and reads the raw
    // line because the parsed object no longer shows that a key was repeated.
    if (const std::optional<std::string> key = repeated_json_key(json)) {
        refuse("kenttä " + quoted(*key) + " on siinä kahdesti");
    }
    const QJsonObject object = document.object();
    check_keys_printable(object);
    // toInt gives 0 for a missing or non-integer value, which is refused like any other format
    // number.
    if (object.value(QLatin1String("quillory")).toInt() != RECIPE_FORMAT) {
        refuse("tuntematon reseptin muoto");
    }
    Recipe recipe;
    recipe.style = text_field(object, "style");
    // The style is settled before the parameter, because the allowed choices belong to the style.
    const ArtStyle& style = style_named(recipe.style);
    recipe.parameter = text_field(object, "parameter");
    if (std::ranges::find(style.parameter_choices, recipe.parameter) ==
        style.parameter_choices.end()) {
        refuse("tyylillä " + recipe.style + " ei ole asetusta " + quoted(recipe.parameter));
    }
    recipe.seed = seed_field(object);
    recipe.position = position_field(object);
    recipe.palette = palette_field(object);
    // The order counts: width comes first. Width and height need no assignment, since the only
    // size accepted is the one a new Recipe already holds.
    const QJsonArray canvas = object.value(QLatin1String("canvas")).toArray();
    if (canvas.size() != 2 || canvas[0].toInt() != CANVAS_WIDTH ||
        canvas[1].toInt() != CANVAS_HEIGHT) {
        refuse("piirtopinnan koko ei ole " + std::to_string(CANVAS_WIDTH) + " × " +
               std::to_string(CANVAS_HEIGHT));
    }
    recipe.version = text_field(object, "version");
    return recipe;
}

void draw_recipe(TurtleScreen& screen, const Recipe& recipe)
{
    const ArtStyle& style = style_named(recipe.style);
    check_replayable(recipe.position);
    CountingEngine replay(recipe.seed);
    // With position 3, the drawing's first number is the engine's fourth output.
    replay.discard(recipe.position);
    // Has to be a named object: a temporary would end at the semicolon, before style.draw runs.
    // Declared after `replay`, it is also destroyed before the engine it was given.
    const DrawingEngineScope drawing_with(replay);
    style.draw(screen, recipe.palette, recipe.parameter);
}

}  // namespace quillory
