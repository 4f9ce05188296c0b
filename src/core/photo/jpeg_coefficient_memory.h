#pragma once

#include <memory>
#include <vector>

#include "base/huge_page_block.h"

// libjpeg's decompressor and the part every libjpeg object begins with, as
// jpeglib.h declares them: only this room's sources include the library.
struct jpeg_decompress_struct;
struct jpeg_common_struct;

namespace quillory {

// The memory of a libjpeg decompressor's whole-image coefficient arrays, which
// a progressive (or any multi-scan) JPEG keeps until its last scan: one
// HugePageBlock for all of an image's arrays, so that their first touch
// faults 2 MiB pages, and no zeroing, as fresh pages are zero. Everything
// else stays with the library's own memory manager.
class JpegCoefficientMemory {
public:
    JpegCoefficientMemory();
    ~JpegCoefficientMemory();
    JpegCoefficientMemory(const JpegCoefficientMemory&) = delete;
    JpegCoefficientMemory& operator=(const JpegCoefficientMemory&) = delete;

    // Serves the coefficient arrays of `decoder`, just created by
    // jpeg_create_decompress, from now on; this object must outlive it, and
    // takes its client_data. Arrays live until the decoder frees its image
    // pool (jpeg_finish_decompress, jpeg_abort) or is destroyed. Memory that
    // cannot be had fails as libjpeg's JERR_OUT_OF_MEMORY, through the
    // decoder's error handler.
    void serve(jpeg_decompress_struct& decoder);

private:
    struct BlockArray;    // one array's shape, and its rows once realized
    struct LibraryCalls;  // what the decoder calls in place of its own functions

    [[nodiscard]] bool place_unrealized_arrays();

    void (*library_realize_)(jpeg_common_struct*) = nullptr;
    void (*library_free_pool_)(jpeg_common_struct*, int) = nullptr;
    std::vector<std::unique_ptr<BlockArray>> arrays_;  // their addresses are the handles
    std::vector<HugePageBlock> blocks_;  // one a realization: one for a decoder's image
};

}  // namespace quillory
