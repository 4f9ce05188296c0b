#include "files/xml_reader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <vector>

// A scanner of its own rather than an XML library's reader: a general
// reader keeps a record for every open element and converts or copies the
// whole input first, some 60 bytes for each byte of a deeply nested file.
// This one walks the bytes where they lie and keeps the open elements'
// names (views into the document), the declarations of the one namespace
// it looks for, and the value it returns.

namespace quillory {
namespace {

// The document's XML breaks here: nothing after it is read.
struct Broken {};

// Which bytes are among `characters`, as a table.
constexpr std::array<bool, 256> byte_table(std::string_view characters, bool among = true)
{
    std::array<bool, 256> table{};
    table.fill(!among);
    for (const char character : characters) table[static_cast<unsigned char>(character)] = among;
    return table;
}

constexpr std::array<bool, 256> BLANKS = byte_table(" \t\r\n");
// The bytes of a name in a tag: all but those that end it.
constexpr std::array<bool, 256> NAME_BYTES = byte_table(" \t\r\n/>=<\"'", false);

// The longest reference read, "&#x0010FFFF;" and a few more leading zeros.
constexpr std::size_t MAX_REFERENCE_BYTES = 16;

// How a piece of text is decoded: text and attribute values have references,
// and an attribute's line ends and tabs are spaces; CDATA is taken as it is
// but for its line ends.
enum class Piece { TEXT, ATTRIBUTE, CHARACTER_DATA };

struct QualifiedName {
    std::string_view prefix;  // "" for none
    std::string_view local;
};

QualifiedName split(std::string_view name)
{
    const std::size_t colon = name.find(':');
    if (colon == std::string_view::npos) return {{}, name};
    return {name.substr(0, colon), name.substr(colon + 1)};
}

bool is_xml_character(std::uint32_t code)
{
    return code == 0x9 || code == 0xa || code == 0xd || (code >= 0x20 && code <= 0xd7ff) ||
           (code >= 0xe000 && code <= 0xfffd) || (code >= 0x10000 && code <= 0x10ffff);
}

void append_utf8(std::string& text, std::uint32_t code)
{
    if (code < 0x80) {
        text += static_cast<char>(code);
        return;
    }
    const int continuation_bytes = code < 0x800 ? 1 : code < 0x10000 ? 2 : 3;
    static constexpr std::array<unsigned, 4> LEAD = {0, 0xc0, 0xe0, 0xf0};
    text += static_cast<char>(LEAD[continuation_bytes] | code >> (6 * continuation_bytes));
    for (int shift = 6 * (continuation_bytes - 1); shift >= 0; shift -= 6) {
        text += static_cast<char>(0x80 | ((code >> shift) & 0x3f));
    }
}

// The number of a character reference ("#65", "#x41"), or nothing.
std::optional<std::uint32_t> referenced_code(std::string_view reference)
{
    const bool hexadecimal = reference.starts_with("#x");
    const std::string_view digits = reference.substr(hexadecimal ? 2 : 1);
    std::uint32_t code = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, code, hexadecimal ? 16 : 10);
    if (digits.empty() || error != std::errc() || stop != end || !is_xml_character(code)) {
        return std::nullopt;
    }
    return code;
}

// Appends what the reference "&…;" at the start of `raw` stands for, and
// takes it off `raw`.
void append_reference(std::string& text, std::string_view& raw)
{
    const std::size_t end = raw.substr(0, MAX_REFERENCE_BYTES).find(';');
    if (end == std::string_view::npos) throw Broken{};
    const std::string_view reference = raw.substr(1, end - 1);
    raw.remove_prefix(end + 1);
    static constexpr std::array<std::pair<std::string_view, char>, 5> ENTITIES = {
        {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}}};
    for (const auto& [name, character] : ENTITIES) {
        if (reference == name) {
            text += character;
            return;
        }
    }
    if (!reference.starts_with('#')) throw Broken{};  // no document type declares entities here
    const std::optional<std::uint32_t> code = referenced_code(reference);
    if (!code) throw Broken{};
    append_utf8(text, *code);
}

void check_length(const std::string& text, std::size_t max_bytes)
{
    if (text.size() > max_bytes) throw std::length_error("XML value too long");
}

// Appends `raw` decoded to `text`; throws Broken at a bad reference,
// std::length_error as soon as `text` passes `max_bytes`.
void append_decoded(std::string& text, std::string_view raw, Piece piece, std::size_t max_bytes)
{
    const std::string_view special = piece == Piece::ATTRIBUTE ? "&\r\t\n"
                                     : piece == Piece::TEXT    ? "&\r"
                                                               : "\r";
    while (true) {
        const std::size_t stop = raw.find_first_of(special);
        text.append(raw.substr(0, std::min(stop, max_bytes + 1 - text.size())));
        check_length(text, max_bytes);
        if (stop == std::string_view::npos) return;
        raw.remove_prefix(stop);
        if (raw[0] == '&') {
            append_reference(text, raw);
        } else {
            const bool line_end_follows = raw.starts_with("\r\n");
            raw.remove_prefix(1);
            // "\r\n" is one line end: the "\n" stands for both.
            if (!line_end_follows) text += piece == Piece::ATTRIBUTE ? ' ' : '\n';
        }
        check_length(text, max_bytes);
    }
}

struct Attribute {
    std::string_view name;
    std::string_view raw_value;
};

// A declaration of the wanted namespace in scope, or one that hides it.
struct Binding {
    std::string_view prefix;
    std::size_t depth;  // of the element that declares it
    bool wanted;
};

class PropertyReader {
public:
    PropertyReader(std::string_view document, std::string_view namespace_uri, std::string_view name,
                   std::size_t max_bytes)
        : document_(document), namespace_uri_(namespace_uri), name_(name), max_bytes_(max_bytes)
    {
    }

    // The property's value, or nothing; throws Broken where the XML breaks.
    std::optional<std::string> read()
    {
        while (true) {
            const std::size_t open = document_.find('<', at_);
            if (open == std::string_view::npos) return std::nullopt;
            at_ = open;
            const std::string_view rest = document_.substr(at_);
            if (rest.starts_with("<!--")) {
                skip_past("-->", 4);
            } else if (rest.starts_with("<![CDATA[")) {
                skip_past("]]>", 9);
            } else if (rest.starts_with("<!")) {
                skip_declaration();
            } else if (rest.starts_with("<?")) {
                skip_past("?>", 2);
            } else if (rest.starts_with("</")) {
                close_element();
            } else if (std::optional<std::string> value = open_element()) {
                return value;
            }
        }
    }

private:
    char at() const
    {
        if (at_ >= document_.size()) throw Broken{};
        return document_[at_];
    }

    void skip_past(std::string_view end, std::size_t opening_size)
    {
        const std::size_t found = document_.find(end, at_ + opening_size);
        if (found == std::string_view::npos) throw Broken{};
        at_ = found + end.size();
    }

    // Moves at_ past the bytes in `table`.
    void skip(const std::array<bool, 256>& table)
    {
        while (at_ < document_.size() && table[static_cast<unsigned char>(document_[at_])]) ++at_;
    }

    void skip_blank() { skip(BLANKS); }

    void expect(char character)
    {
        if (at() != character) throw Broken{};
        ++at_;
    }

    std::string_view read_name()
    {
        const std::size_t start = at_;
        skip(NAME_BYTES);
        if (at_ == start) throw Broken{};
        return document_.substr(start, at_ - start);
    }

    // A document type declaration, its internal subset included.
    void skip_declaration()
    {
        int brackets = 0;
        at_ += 2;
        while (true) {
            at_ = document_.find_first_of("\"'[]<>", at_);
            const char character = at();
            if (character == '"' || character == '\'') {
                const std::size_t end = document_.find(character, at_ + 1);
                if (end == std::string_view::npos) throw Broken{};
                at_ = end + 1;
            } else if (document_.substr(at_).starts_with("<!--")) {
                skip_past("-->", 4);
            } else {
                ++at_;
                if (character == '[') ++brackets;
                if (character == ']') --brackets;
                if (character == '>' && brackets <= 0) return;
            }
        }
    }

    Attribute read_attribute()
    {
        const std::string_view name = read_name();
        skip_blank();
        expect('=');
        skip_blank();
        const char quote = at();
        if (quote != '"' && quote != '\'') throw Broken{};
        const std::size_t end = document_.find(quote, at_ + 1);
        if (end == std::string_view::npos) throw Broken{};
        const std::string_view value = document_.substr(at_ + 1, end - at_ - 1);
        if (value.find('<') != std::string_view::npos) throw Broken{};
        at_ = end + 1;
        return {name, value};
    }

    // Calls `take` with each attribute of the tag at at_, up to its end;
    // true for an empty-element tag ("/>").
    template <typename Take>
    bool read_attributes(Take take)
    {
        while (true) {
            skip_blank();
            if (at() == '>') {
                ++at_;
                return false;
            }
            if (at() == '/') {
                ++at_;
                expect('>');
                return true;
            }
            take(read_attribute());
        }
    }

    bool in_wanted_namespace(std::string_view prefix) const
    {
        for (auto binding = bindings_.rbegin(); binding != bindings_.rend(); ++binding) {
            if (binding->prefix == prefix) return binding->wanted;
        }
        return false;
    }

    bool names_wanted_namespace(std::string_view raw_uri) const
    {
        if (raw_uri.find('&') == std::string_view::npos) return raw_uri == namespace_uri_;
        std::string uri;
        try {
            append_decoded(uri, raw_uri, Piece::ATTRIBUTE, namespace_uri_.size());
        } catch (const Broken&) {
            return false;
        } catch (const std::length_error&) {
            return false;
        }
        return uri == namespace_uri_;
    }

    // Only what changes whether a prefix names the wanted namespace is kept.
    void declare(std::string_view prefix, std::string_view raw_uri, std::size_t depth)
    {
        const bool wanted = names_wanted_namespace(raw_uri);
        if (wanted == in_wanted_namespace(prefix)) return;
        if (bindings_.size() == MAX_XML_DEPTH) throw XmlTooDeep("namespaces nested too deep");
        bindings_.push_back({prefix, depth, wanted});
    }

    void end_scope(std::size_t depth)
    {
        while (!bindings_.empty() && bindings_.back().depth >= depth) bindings_.pop_back();
    }

    // Reads a start tag; the property's value when it is the property or
    // carries it.
    std::optional<std::string> open_element()
    {
        ++at_;
        const std::string_view tag_name = read_name();
        if (open_elements_.size() == MAX_XML_DEPTH) throw XmlTooDeep("elements nested too deep");
        const std::size_t depth = open_elements_.size() + 1;
        const std::size_t attributes = at_;
        bool may_carry_it = false;
        const bool empty = read_attributes([&](const Attribute& attribute) {
            const QualifiedName name = split(attribute.name);
            if (attribute.name == "xmlns") {
                declare({}, attribute.raw_value, depth);
            } else if (name.prefix == "xmlns") {
                declare(name.local, attribute.raw_value, depth);
            } else if (!name.prefix.empty() && name.local == name_) {
                may_carry_it = true;
            }
        });
        const QualifiedName name = split(tag_name);
        if (name.local == name_ && in_wanted_namespace(name.prefix)) {
            return empty ? std::string() : element_text(tag_name);
        }
        if (may_carry_it) {
            if (std::optional<std::string> value = attribute_value(attributes)) return value;
        }
        if (empty) {
            end_scope(depth);
        } else {
            open_elements_.push_back(tag_name);
        }
        return std::nullopt;
    }

    // The wanted attribute among those of the tag from `attributes` to at_.
    std::optional<std::string> attribute_value(std::size_t attributes)
    {
        const std::size_t tag_end = at_;
        at_ = attributes;
        std::optional<std::string> value;
        read_attributes([&](const Attribute& attribute) {
            const QualifiedName name = split(attribute.name);
            if (value || name.local != name_ || name.prefix.empty() ||
                !in_wanted_namespace(name.prefix)) {
                return;
            }
            value.emplace();
            append_decoded(*value, attribute.raw_value, Piece::ATTRIBUTE, max_bytes_);
        });
        at_ = tag_end;
        return value;
    }

    void close_element()
    {
        at_ += 2;
        const std::string_view name = read_name();
        skip_blank();
        expect('>');
        if (open_elements_.empty() || open_elements_.back() != name) throw Broken{};
        end_scope(open_elements_.size());
        open_elements_.pop_back();
    }

    // The text of the element just opened, up to its end tag; an element
    // inside it breaks it.
    std::string element_text(std::string_view tag_name)
    {
        std::string text;
        while (true) {
            const std::size_t open = document_.find('<', at_);
            if (open == std::string_view::npos) throw Broken{};
            append_decoded(text, document_.substr(at_, open - at_), Piece::TEXT, max_bytes_);
            at_ = open;
            const std::string_view rest = document_.substr(at_);
            if (rest.starts_with("<!--")) {
                skip_past("-->", 4);
            } else if (rest.starts_with("<![CDATA[")) {
                const std::size_t end = document_.find("]]>", at_ + 9);
                if (end == std::string_view::npos) throw Broken{};
                append_decoded(text, document_.substr(at_ + 9, end - at_ - 9),
                               Piece::CHARACTER_DATA, max_bytes_);
                at_ = end + 3;
            } else if (rest.starts_with("<?")) {
                skip_past("?>", 2);
            } else if (rest.starts_with("</")) {
                at_ += 2;
                if (read_name() != tag_name) throw Broken{};
                skip_blank();
                expect('>');
                return text;
            } else {
                throw Broken{};
            }
        }
    }

    std::string_view document_;
    std::string_view namespace_uri_;
    std::string_view name_;
    std::size_t max_bytes_;
    std::size_t at_ = 0;
    std::vector<std::string_view> open_elements_;  // at most MAX_XML_DEPTH
    std::vector<Binding> bindings_;                // at most MAX_XML_DEPTH
};

}  // namespace

std::optional<std::string> xml_property(std::string_view document, std::string_view namespace_uri,
                                        std::string_view name, std::size_t max_bytes)
{
    try {
        return PropertyReader(document, namespace_uri, name, max_bytes).read();
    } catch (const Broken&) {
        return std::nullopt;
    }
}

}  // namespace quillory
