/*
 * Finds a repeated key by scanning the raw text, keeping one set of decoded keys for each object
 * still open. Strings are stepped over whole, so braces inside them open and close nothing. The
 * scan relies on well-formed JSON and stops at the first repeat.
 */
#include "recipe/json_keys.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <set>
#include <vector>

namespace quillory {
namespace {

// Where the string starting at the quote `open` ends, past its closing quote.
std::size_t string_end(std::string_view json, std::size_t open)
{
    // A backslash carries the next character along, so \" does not end the string; an unclosed
    // string gives an index past the end, which the caller clamps.
    std::size_t index = open + 1;
    while (index < json.size() && json[index] != '"') index += json[index] == '\\' ? 2 : 1;
    return index + 1;
}

// The JSON string `token` (quotes included) decoded, "\u0073" as "s".
std::string decoded(std::string_view token)
{
    // fromJson takes only an array or object at the top level, hence the brackets.
    const QByteArray array =
        '[' + QByteArray(token.data(), static_cast<qsizetype>(token.size())) + ']';
    return QJsonDocument::fromJson(array).array().at(0).toString().toStdString();
}

}  // namespace

std::optional<std::string> repeated_json_key(std::string_view json)
{
    std::vector<std::set<std::string>> open_objects;
    std::size_t index = 0;
    while (index < json.size()) {
        const char character = json[index];
        if (character == '{') open_objects.emplace_back();
        if (character == '}' && !open_objects.empty()) open_objects.pop_back();
        if (character != '"') {
            ++index;
            continue;
        }
        const std::size_t end = std::min(string_end(json, index), json.size());
        const std::size_t next = json.find_first_not_of(" \t\r\n", end);
        // Only a string followed by a colon is a key. In {"a":1,"b":{"a":2}} each "a" goes into
        // its own set, so nothing repeats.
        if (next != std::string_view::npos && json[next] == ':' && !open_objects.empty()) {
            std::string key = decoded(json.substr(index, end - index));
            if (!open_objects.back().insert(key).second) return key;
        }
        index = end;
    }
    return std::nullopt;
}

}  // namespace quillory
