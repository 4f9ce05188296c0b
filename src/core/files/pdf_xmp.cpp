/*
 * Finds XMP packets by plain text search, without parsing PDF objects. One scan collects packets
 * readable as they stand, the other compressed metadata streams; both append to one list with each
 * find's offset, by which pdf_xmp_packets then sorts. The results are views into `document`, so
 * its bytes must outlive them. Nothing is inflated here: `deflated` leaves that to the caller.
 */
#include "files/pdf_xmp.h"

#include <algorithm>

namespace quillory {
namespace {

constexpr std::string_view PACKET_BEGIN = "<?xpacket begin=";
constexpr std::string_view PACKET_END = "<?xpacket end=";
constexpr std::string_view STREAM = "stream";
// The explicit length keeps the final zero byte, which PDF counts as white space and at which the
// literal would otherwise end.
constexpr std::string_view PDF_BLANK{" \t\r\n\f\0", 6};
constexpr std::string_view PDF_DELIMITERS = "()<>[]{}/%";

// The longest stream dictionary looked at: a metadata stream's has a few
// entries.
constexpr std::size_t MAX_DICTIONARY_BYTES = 4096;

struct Placed {
    std::size_t offset;
    PdfXmpPacket packet;
};

void add_plain_packets(std::string_view document, std::vector<Placed>& packets)
{
    std::size_t from = 0;
    while (true) {
        const std::size_t begin = document.find(PACKET_BEGIN, from);
        if (begin == std::string_view::npos) return;
        const std::size_t end = document.find(PACKET_END, begin + PACKET_BEGIN.size());
        // With no end marker after this opening, no later opening can have one either.
        if (end == std::string_view::npos) return;
        const std::size_t close = document.find("?>", end + PACKET_END.size());
        // An end marker never closed by "?>" makes the packet run to the end of the document,
        // where the next search finds nothing and the loop stops.
        from = close == std::string_view::npos ? document.size() : close + 2;
        packets.push_back({begin, {document.substr(begin, from - begin), false}});
    }
}

// Whether `dictionary` has the entry `key` naming `value`, alone or as the
// only item of an array: "/Type /Metadata", "/Filter[/FlateDecode]".
bool names(std::string_view dictionary, std::string_view key, std::string_view value)
{
    for (std::size_t at = dictionary.find(key); at != std::string_view::npos;
         at = dictionary.find(key, at + 1)) {
        std::string_view rest = dictionary.substr(at + key.size());
        // When only blanks are left the search gives npos, which min turns into the whole length,
        // so the view becomes empty instead of being cut past its end.
        rest.remove_prefix(std::min(rest.find_first_not_of(PDF_BLANK), rest.size()));
        if (rest.starts_with('[')) rest.remove_prefix(1);
        rest.remove_prefix(std::min(rest.find_first_not_of(PDF_BLANK), rest.size()));
        if (!rest.starts_with(value)) continue;
        rest.remove_prefix(value.size());
        // The value has to end here: "/Metadata" counts before a blank, ">" or "]", but not as the
        // start of "/MetadataX".
        if (rest.empty() || PDF_BLANK.find(rest[0]) != std::string_view::npos ||
            PDF_DELIMITERS.find(rest[0]) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// The data of the stream whose keyword "stream" is at `keyword`, up to
// `next` (the next keyword, "endstream"'s or another's), when its
// dictionary (back to "obj", after `previous`) is a deflated metadata
// stream's; else nothing.
std::string_view deflated_metadata(std::string_view document, std::size_t previous,
                                   std::size_t keyword, std::size_t next)
{
    // The search for "stream" also hits the tail of "endstream", which opens no data.
    if (keyword >= 3 && document.substr(keyword - 3, 3) == "end") return {};
    std::size_t data = keyword + STREAM.size();
    if (document.substr(data).starts_with("\r\n")) {
        data += 2;
    } else if (document.substr(data).starts_with('\n')) {
        data += 1;
    } else {
        return {};
    }
    // The inner min keeps the subtraction from wrapping: a keyword at 100 gives 100 - 100 = 0, one
    // at 5000 gives 904.
    const std::size_t start = std::max(previous, keyword - std::min(keyword, MAX_DICTIONARY_BYTES));
    std::string_view dictionary = document.substr(start, keyword - start);
    // The last "obj" is the nearest one, so entries of earlier objects in the window are dropped.
    const std::size_t object = dictionary.rfind("obj");
    if (object != std::string_view::npos) dictionary.remove_prefix(object);
    if (!names(dictionary, "/Type", "/Metadata") || !names(dictionary, "/Filter", "/FlateDecode")) {
        return {};
    }
    // Without a later keyword `next` is npos and the data runs to the end of the document. Before
    // an "endstream" the view also takes in that word's "end", behind the zlib data.
    return document.substr(data, std::min(next, document.size()) - std::min(data, next));
}

void add_deflated_packets(std::string_view document, std::vector<Placed>& packets)
{
    std::size_t previous = 0;
    std::size_t keyword = document.find(STREAM);
    while (keyword != std::string_view::npos) {
        const std::size_t next = document.find(STREAM, keyword + STREAM.size());
        const std::string_view data = deflated_metadata(document, previous, keyword, next);
        if (!data.empty()) packets.push_back({keyword, {data, true}});
        previous = keyword + STREAM.size();
        keyword = next;
    }
}

}  // namespace

std::vector<PdfXmpPacket> pdf_xmp_packets(std::string_view document)
{
    std::vector<Placed> placed;
    add_plain_packets(document, placed);
    add_deflated_packets(document, placed);
    std::ranges::stable_sort(placed, {}, &Placed::offset);
    std::vector<PdfXmpPacket> packets;
    packets.reserve(placed.size());
    for (const Placed& each : placed) packets.push_back(each.packet);
    return packets;
}

}  // namespace quillory
