#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace quillory {

// The XMP packets of a JPEG file (its APP1 segments named
// "http://ns.adobe.com/xap/1.0/"), in file order, up to the image data,
// the segments found as JpegSegments walks them (photo/jpeg_segments.h).
// Empty for a file that is no JPEG; a file cut short ends the list.
[[nodiscard]] std::vector<std::string_view> jpeg_xmp_packets(std::span<const unsigned char> file);

}  // namespace quillory
