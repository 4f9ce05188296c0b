#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quillory {

// A bounded XML reader of the program's own, for the documents a recipe is
// read from: SVG files, and the XMP packets of JPEG and PDF files.

// The deepest xml_property follows a document's elements (and the
// declarations of the wanted namespace in scope): real SVG and XMP nest a
// dozen levels.
inline constexpr std::size_t MAX_XML_DEPTH = 256;

// Thrown by xml_property for a document nested deeper than MAX_XML_DEPTH.
class XmlTooDeep : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The value of the first property `name` of namespace `namespace_uri` in an
// XML document (an XMP packet, an SVG file), written as an element holding
// text alone or as an attribute, read as UTF-8 with entities, character
// references and CDATA decoded. Reading stops there; it keeps only the
// value and the names of the open elements, and copies nothing else.
// Nothing when the document has none, or its XML breaks before it. Throws
// std::length_error as soon as the value passes `max_bytes`, XmlTooDeep
// when elements before it nest deeper than MAX_XML_DEPTH.
[[nodiscard]] std::optional<std::string> xml_property(std::string_view document,
                                                      std::string_view namespace_uri,
                                                      std::string_view name, std::size_t max_bytes);

}  // namespace quillory
