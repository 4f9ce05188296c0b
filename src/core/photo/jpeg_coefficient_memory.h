#pragma once

#include <cstdio>  // before jpeglib.h, which uses FILE

#include <jpeglib.h>

#include <memory>
#include <vector>

#include "base/huge_page_block.h"

namespace quillory {

// The memory of a libjpeg decompressor's whole-image coefficient arrays, which
// a progressive (or any multi-scan) JPEG keeps until its last scan: one
// HugePageBlock for all of an image's arrays, so that their first touch
// faults 2 MiB pages, and no zeroing, as fresh pages are zero. Everything
// else stays with the library's own memory manager.
class JpegCoefficientMemory {
public:
    JpegCoefficientMemory() = default;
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
    struct BlockArray {
        JDIMENSION blocks_per_row = 0;
        JDIMENSION rows = 0;
        JDIMENSION most_rows_at_once = 0;
        bool realized = false;
        std::vector<JBLOCKROW> row_starts;  // into blocks_, once realized
    };

    static JpegCoefficientMemory& of(j_common_ptr decoder);
    static jvirt_barray_ptr request(j_common_ptr decoder, int pool, boolean pre_zero,
                                    JDIMENSION blocks_per_row, JDIMENSION rows,
                                    JDIMENSION most_rows_at_once);
    static void realize(j_common_ptr decoder);
    static JBLOCKARRAY access(j_common_ptr decoder, jvirt_barray_ptr handle, JDIMENSION start_row,
                              JDIMENSION num_rows, boolean writable);
    static void free_pool(j_common_ptr decoder, int pool);

    [[nodiscard]] bool place_unrealized_arrays();

    void (*library_realize_)(j_common_ptr) = nullptr;
    void (*library_free_pool_)(j_common_ptr, int) = nullptr;
    std::vector<std::unique_ptr<BlockArray>> arrays_;  // their addresses are the handles
    std::vector<HugePageBlock> blocks_;  // one a realization: one for a decoder's image
};

}  // namespace quillory
