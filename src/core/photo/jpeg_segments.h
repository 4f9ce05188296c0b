#pragma once

#include <cstddef>
#include <optional>
#include <span>

namespace quillory {

inline constexpr unsigned char JPEG_START_OF_SCAN = 0xda;
inline constexpr unsigned char JPEG_APP1 = 0xe1;

// One marker segment of a JPEG file.
struct JpegSegment {
    unsigned char marker = 0;             // the byte after 0xFF: JPEG_APP1, JPEG_START_OF_SCAN, …
    std::span<const unsigned char> data;  // what follows the segment's length field
    std::size_t start = 0;                // where its marker's 0xFF stands in the file
};

// The marker segments of a JPEG file in file order, read as libjpeg reads
// them: stray bytes before a marker are skipped, and so is a scan's
// entropy-coded data, its restart markers and its stuffed zeros; fill bytes
// 0xFF before a marker are padding. Markers without a length (TEM, RST0 to
// RST7) are passed over.
class JpegSegments {
public:
    // A walk over `file`, which must outlive it; a file that does not begin
    // with the start-of-image marker has no segments.
    explicit JpegSegments(std::span<const unsigned char> file);

    // The next segment. Nothing at the end-of-image marker, at another
    // start-of-image marker, at a length below 2 or running past the end, or
    // at the end of the file; the walk stays ended after that.
    [[nodiscard]] std::optional<JpegSegment> next();

    // Where the end-of-image marker's 0xFF stands, once the walk has ended
    // there; nothing while it goes on, or when it ended otherwise.
    [[nodiscard]] std::optional<std::size_t> end_marker_start() const { return end_marker_start_; }

private:
    std::optional<unsigned char> next_marker();
    std::nullopt_t ended();

    std::span<const unsigned char> file_;
    std::size_t at_ = 0;
    std::optional<std::size_t> end_marker_start_;
};

}  // namespace quillory
