#include "files/jpeg_xmp.h"

namespace quillory {
namespace {

constexpr std::string_view XMP_SEGMENT_NAME{"http://ns.adobe.com/xap/1.0/\0", 29};
constexpr unsigned char APP1 = 0xe1;
constexpr unsigned char START_OF_SCAN = 0xda;
constexpr unsigned char END_OF_IMAGE = 0xd9;

// Markers that stand alone, without a length: TEM and RST0..RST7.
bool stands_alone(unsigned char marker)
{
    return marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7);
}

}  // namespace

std::vector<std::string_view> jpeg_xmp_packets(std::span<const unsigned char> file)
{
    const std::string_view bytes(reinterpret_cast<const char*>(file.data()), file.size());
    std::vector<std::string_view> packets;
    if (!bytes.starts_with("\xff\xd8")) return packets;
    std::size_t offset = 2;
    while (offset + 1 < file.size()) {
        if (file[offset] != 0xff) return packets;
        const unsigned char marker = file[offset + 1];
        offset += 2;
        if (marker == 0xff) {  // a fill byte before the marker
            --offset;
            continue;
        }
        if (marker == START_OF_SCAN || marker == END_OF_IMAGE) return packets;
        if (stands_alone(marker)) continue;
        if (offset + 2 > file.size()) return packets;
        const std::size_t length = std::size_t{file[offset]} << 8 | file[offset + 1];
        if (length < 2 || length > file.size() - offset) return packets;
        const std::string_view data = bytes.substr(offset + 2, length - 2);
        if (marker == APP1 && data.starts_with(XMP_SEGMENT_NAME)) {
            packets.push_back(data.substr(XMP_SEGMENT_NAME.size()));
        }
        offset += length;
    }
    return packets;
}

}  // namespace quillory
