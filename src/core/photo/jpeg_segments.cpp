#include "photo/jpeg_segments.h"

#include <cstring>

#include "base/byte_reading.h"

namespace quillory {
namespace {

constexpr unsigned char START_OF_IMAGE = 0xd8;
constexpr unsigned char END_OF_IMAGE = 0xd9;

// Markers that stand alone, without a length: TEM and RST0 to RST7.
bool stands_alone(unsigned char marker)
{
    return marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7);
}

}  // namespace

JpegSegments::JpegSegments(std::span<const unsigned char> file) : file_(file)
{
    const bool has_start = file.size() >= 2 && file[0] == 0xff && file[1] == START_OF_IMAGE;
    at_ = has_start ? 2 : file.size();
}

std::optional<JpegSegment> JpegSegments::next()
{
    while (true) {
        const std::optional<unsigned char> marker = next_marker();
        if (marker == END_OF_IMAGE) end_marker_start_ = at_ - 2;
        if (!marker || *marker == END_OF_IMAGE || *marker == START_OF_IMAGE) return ended();
        if (stands_alone(*marker)) continue;
        const std::optional<std::uint32_t> length = number_at(file_, at_, 2);
        if (!length || *length < 2 || *length > file_.size() - at_) return ended();
        const JpegSegment segment{*marker, file_.subspan(at_ + 2, *length - 2), at_ - 2};
        at_ += *length;
        return segment;
    }
}

// Skipping every byte up to a 0xFF, and a 0xFF 0x00 as well, is libjpeg's
// own rule (next_marker in jdmarker.c): so a file with stray bytes between
// segments, which libjpeg decodes with a warning, is walked as the decoder
// reads it, and its scans are all counted for the decode's cost. The same
// rule passes over a scan's entropy-coded data, where every 0xFF is followed
// by a stuffed zero or is a restart marker, without knowing its coding.
std::optional<unsigned char> JpegSegments::next_marker()
{
    while (at_ < file_.size()) {
        const void* found = std::memchr(file_.data() + at_, 0xff, file_.size() - at_);
        if (found == nullptr) return std::nullopt;
        at_ = static_cast<std::size_t>(static_cast<const unsigned char*>(found) - file_.data());
        while (at_ < file_.size() && file_[at_] == 0xff) ++at_;  // fill bytes
        if (at_ == file_.size()) return std::nullopt;
        const unsigned char marker = file_[at_++];
        if (marker != 0x00) return marker;
    }
    return std::nullopt;
}

std::nullopt_t JpegSegments::ended()
{
    at_ = file_.size();
    return std::nullopt;
}

}  // namespace quillory
