#pragma once

#include <string_view>
#include <vector>

namespace quillory {

// An XMP packet of a PDF file as it is stored there.
struct PdfXmpPacket {
    std::string_view stored;  // the packet's text, or its zlib data when deflated
    bool deflated = false;
};

// The XMP packets of a PDF file in file order: each plain one from
// "<?xpacket begin=" to the next "<?xpacket end=…?>", and the data of each
// metadata stream (/Type /Metadata) that another tool compressed with
// /FlateDecode, from the line after "stream" to the next "stream" keyword.
// One pass over the file, whatever it holds.
[[nodiscard]] std::vector<PdfXmpPacket> pdf_xmp_packets(std::string_view document);

}  // namespace quillory
