#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillory {

// The XMP packets of a JPEG file (its APP1 segments named
// "http://ns.adobe.com/xap/1.0/"), in file order, up to the image data.
// Empty for a file that is no JPEG; a file cut short ends the list.
[[nodiscard]] std::vector<std::string_view> jpeg_xmp_packets(std::span<const unsigned char> file);

// The value of property `name` of namespace `namespace_uri` in an XMP
// packet (or any XML document), written as an element or as an attribute of
// a description, as an XML reader gives it (entities and CDATA decoded).
// Nothing when the packet has none, or its XML breaks before it.
[[nodiscard]] std::optional<std::string> xmp_property(std::string_view packet,
                                                      std::string_view namespace_uri,
                                                      std::string_view name);

}  // namespace quillory
