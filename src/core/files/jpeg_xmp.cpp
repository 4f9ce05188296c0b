/*
 * Collects the XMP packets by walking the segments up to the start of scan; the returned views
 * point into `file`, which must outlive them.
 */
#include "files/jpeg_xmp.h"

#include "photo/jpeg_segments.h"

namespace quillory {
namespace {

// The length is given because the name holds its closing zero: 28 characters and the zero.
constexpr std::string_view XMP_SEGMENT_NAME{"http://ns.adobe.com/xap/1.0/\0", 29};

}  // namespace

std::vector<std::string_view> jpeg_xmp_packets(std::span<const unsigned char> file)
{
    std::vector<std::string_view> packets;
    JpegSegments segments(file);
    while (const std::optional<JpegSegment> segment = segments.next()) {
        if (segment->marker == JPEG_START_OF_SCAN) break;
        const std::string_view data(reinterpret_cast<const char*>(segment->data.data()),
                                    segment->data.size());
        if (segment->marker == JPEG_APP1 && data.starts_with(XMP_SEGMENT_NAME)) {
            packets.push_back(data.substr(XMP_SEGMENT_NAME.size()));
        }
    }
    return packets;
}

}  // namespace quillory
