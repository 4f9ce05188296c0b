#include "photo/jpeg_scan_selection.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "base/byte_reading.h"
#include "photo/jpeg_segments.h"

namespace quillory {
namespace {

constexpr unsigned char PROGRESSIVE_HUFFMAN_FRAME = 0xc2;
constexpr unsigned char DEFINE_HUFFMAN_TABLES = 0xc4;
constexpr unsigned char DEFINE_RESTART_INTERVAL = 0xdd;
constexpr unsigned char COMMENT = 0xfe;
constexpr int COEFFICIENTS = 64;
constexpr int MAX_COMPONENTS = 4;
constexpr int UNSENT = -1;  // libjpeg's coef_bits before any scan

bool is_start_of_frame(unsigned char marker)
{
    return marker >= 0xc0 && marker <= 0xcf && marker != DEFINE_HUFFMAN_TABLES && marker != 0xc8 &&
           marker != 0xcc;
}

// What a progressive encoder writes after a scan: any other marker there is
// more likely damaged data than a segment, and libjpeg stops on it where it
// decodes the scan.
bool may_follow_a_scan(unsigned char marker)
{
    return marker == JPEG_START_OF_SCAN || marker == DEFINE_HUFFMAN_TABLES ||
           marker == DEFINE_RESTART_INTERVAL || marker == COMMENT;
}

// One component of the frame, and the precision each of its coefficients is
// known to so far (the point transform of the last scan that sent it).
struct Component {
    int id = 0;
    bool dc_only = false;
    std::array<int, COEFFICIENTS> known_to{};
};

struct Scan {
    std::array<int, MAX_COMPONENTS> components{};  // indexes into the frame's
    int count = 0;
    int first = 0;  // spectral selection: the first and last coefficient
    int last = 0;
    int point_transform = 0;
};

class ScanPlan {
public:
    explicit ScanPlan(std::span<const int> dc_only) : dc_only_(dc_only) {}

    // False for a frame that is not one progressive Huffman-coded frame of
    // 8-bit samples.
    bool read_frame(unsigned char marker, std::span<const unsigned char> header)
    {
        if (!components_.empty() || marker != PROGRESSIVE_HUFFMAN_FRAME) return false;
        ByteReader reader(header);
        const auto precision = reader.u8();
        reader.skip(4);  // height and width
        const auto count = reader.u8();
        if (precision != 8 || !count || *count < 1 || *count > MAX_COMPONENTS) return false;
        for (int index = 0; index < *count; ++index) {
            const auto id = reader.u8();
            if (!id || !reader.u8() || !reader.u8()) return false;  // sampling, table
            Component component{*id, std::ranges::count(dc_only_, int{*id}) > 0, {}};
            component.known_to.fill(UNSENT);
            components_.push_back(component);
        }
        return true;
    }

    // The scan whose header is `header`, noted; nothing for one libjpeg would
    // refuse or warn about.
    std::optional<Scan> read_scan(std::span<const unsigned char> header)
    {
        ByteReader reader(header);
        const auto count = reader.u8();
        if (components_.empty() || !count || *count < 1 || *count > MAX_COMPONENTS) return {};
        Scan scan;
        scan.count = *count;
        for (int index = 0; index < scan.count; ++index) {
            const auto id = reader.u8();
            if (!id || !reader.u8()) return {};  // the tables
            const auto found = std::ranges::find(components_, int{*id}, &Component::id);
            if (found == components_.end()) return {};
            scan.components[static_cast<std::size_t>(index)] =
                static_cast<int>(found - components_.begin());
        }
        const auto first = reader.u8(), last = reader.u8(), approximation = reader.u8();
        if (!first || !last || !approximation) return {};
        scan = {scan.components, scan.count, *first, *last, *approximation & 0x0f};
        const bool dc_scan = scan.first == 0 && scan.last == 0;
        const bool ac_scan = scan.first >= 1 && scan.first <= scan.last &&
                             scan.last < COEFFICIENTS && scan.count == 1;
        if (!dc_scan && !ac_scan) return {};
        note_sent(scan);
        return scan;
    }

    // Whether the decoder leaves `scan` unused at the reduced size.
    [[nodiscard]] bool unused(const Scan& scan) const
    {
        return scan.first > 0 && components_[static_cast<std::size_t>(scan.components[0])].dc_only;
    }

    // Whether the file sends every coefficient of every component to full
    // precision: only then does libjpeg decode the whole file unsmoothed.
    [[nodiscard]] bool all_finished() const
    {
        return std::ranges::all_of(components_, [](const Component& component) {
            return std::ranges::all_of(component.known_to, [](int bits) { return bits == 0; });
        });
    }

private:
    void note_sent(const Scan& scan)
    {
        for (int index = 0; index < scan.count; ++index) {
            Component& component = components_[static_cast<std::size_t>(
                scan.components[static_cast<std::size_t>(index)])];
            for (int coefficient = scan.first; coefficient <= scan.last; ++coefficient)
                component.known_to[static_cast<std::size_t>(coefficient)] = scan.point_transform;
        }
    }

    std::span<const int> dc_only_;
    std::vector<Component> components_;
};

// `jpeg` with the byte ranges `cut` (in file order, apart) left out.
std::vector<unsigned char> without_ranges(std::span<const unsigned char> jpeg,
                                          std::span<const std::pair<std::size_t, std::size_t>> cut)
{
    std::vector<unsigned char> kept;
    std::size_t from = 0;
    for (const auto& [start, end] : cut) {
        kept.insert(kept.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(from),
                    jpeg.begin() + static_cast<std::ptrdiff_t>(start));
        from = end;
    }
    kept.insert(kept.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(from), jpeg.end());
    return kept;
}

}  // namespace

std::optional<std::vector<unsigned char>> without_ac_scans(std::span<const unsigned char> jpeg,
                                                           std::span<const int> dc_only)
{
    ScanPlan plan(dc_only);
    std::vector<std::pair<std::size_t, std::size_t>> cut;
    constexpr std::size_t NONE = SIZE_MAX;
    std::size_t unused_scan_start = NONE;  // of the scan last read, when it goes
    JpegSegments walk(jpeg);
    while (const std::optional<JpegSegment> segment = walk.next()) {
        if (unused_scan_start != NONE) {
            if (!may_follow_a_scan(segment->marker)) return std::nullopt;
            cut.emplace_back(unused_scan_start, segment->start);
            unused_scan_start = NONE;
        }
        if (is_start_of_frame(segment->marker) && !plan.read_frame(segment->marker, segment->data))
            return std::nullopt;
        if (segment->marker != JPEG_START_OF_SCAN) continue;
        const std::optional<Scan> scan = plan.read_scan(segment->data);
        if (!scan) return std::nullopt;
        if (plan.unused(*scan)) unused_scan_start = segment->start;
    }
    const std::optional<std::size_t> end = walk.end_marker_start();
    if (!end) return std::nullopt;
    if (unused_scan_start != NONE) cut.emplace_back(unused_scan_start, *end);
    if (cut.empty() || !plan.all_finished()) return std::nullopt;
    return without_ranges(jpeg, cut);
}

}  // namespace quillory
