#include "photo/jpeg_coefficient_memory.h"

#include <cstdio>  // before jpeglib.h, which uses FILE

#include <jerror.h>
#include <jpeglib.h>

#include <cstdint>
#include <new>
#include <optional>
#include <utility>

namespace quillory {
namespace {

// The bytes of `rows` rows of `blocks_per_row` blocks; nullopt past size_t.
std::optional<std::size_t> array_bytes(JDIMENSION blocks_per_row, JDIMENSION rows)
{
    const std::size_t row_bytes = std::size_t{blocks_per_row} * sizeof(JBLOCK);
    if (row_bytes != 0 && rows > SIZE_MAX / row_bytes) return std::nullopt;
    return row_bytes * rows;
}

}  // namespace

struct JpegCoefficientMemory::BlockArray {
    JDIMENSION blocks_per_row = 0;
    JDIMENSION rows = 0;
    JDIMENSION most_rows_at_once = 0;
    bool realized = false;
    std::vector<JBLOCKROW> row_starts;  // into blocks_, once realized
};

struct JpegCoefficientMemory::LibraryCalls {
    static JpegCoefficientMemory& of(j_common_ptr decoder);
    static jvirt_barray_ptr request(j_common_ptr decoder, int pool, boolean pre_zero,
                                    JDIMENSION blocks_per_row, JDIMENSION rows,
                                    JDIMENSION most_rows_at_once);
    static void realize(j_common_ptr decoder);
    static JBLOCKARRAY access(j_common_ptr decoder, jvirt_barray_ptr handle, JDIMENSION start_row,
                              JDIMENSION num_rows, boolean writable);
    static void free_pool(j_common_ptr decoder, int pool);
};

JpegCoefficientMemory::JpegCoefficientMemory() = default;
JpegCoefficientMemory::~JpegCoefficientMemory() = default;

void JpegCoefficientMemory::serve(jpeg_decompress_struct& decoder)
{
    decoder.client_data = this;
    jpeg_memory_mgr& memory = *decoder.mem;
    library_realize_ = memory.realize_virt_arrays;
    library_free_pool_ = memory.free_pool;
    memory.request_virt_barray = LibraryCalls::request;
    memory.realize_virt_arrays = LibraryCalls::realize;
    memory.access_virt_barray = LibraryCalls::access;
    memory.free_pool = LibraryCalls::free_pool;
}

JpegCoefficientMemory& JpegCoefficientMemory::LibraryCalls::of(j_common_ptr decoder)
{
    return *static_cast<JpegCoefficientMemory*>(decoder->client_data);
}

// Only notes the array's shape: the library asks for all of an image's
// arrays before it realizes them, so that they can be laid out at once.
// Fresh pages are zero, which makes every array pre-zeroed.
jvirt_barray_ptr JpegCoefficientMemory::LibraryCalls::request(j_common_ptr decoder, int pool,
                                                              boolean /*pre_zero*/,
                                                              JDIMENSION blocks_per_row,
                                                              JDIMENSION rows,
                                                              JDIMENSION most_rows_at_once)
{
    if (pool != JPOOL_IMAGE) ERREXIT1(decoder, JERR_BAD_POOL_ID, pool);
    try {
        auto array = std::make_unique<BlockArray>();
        array->blocks_per_row = blocks_per_row;
        array->rows = rows;
        array->most_rows_at_once = most_rows_at_once;
        return reinterpret_cast<jvirt_barray_ptr>(
            of(decoder).arrays_.emplace_back(std::move(array)).get());
    } catch (const std::bad_alloc&) {
        ERREXIT1(decoder, JERR_OUT_OF_MEMORY, 0);
    }
    return nullptr;  // not reached: the error handler does not return
}

void JpegCoefficientMemory::LibraryCalls::realize(j_common_ptr decoder)
{
    JpegCoefficientMemory& memory = of(decoder);
    if (!memory.place_unrealized_arrays()) ERREXIT1(decoder, JERR_OUT_OF_MEMORY, 0);
    memory.library_realize_(decoder);  // the library's own virtual sample arrays
}

// Rows `start_row` to `start_row + num_rows` of the array, as the library's
// own access promises; any other request is the library's misuse, refused as
// its own memory manager refuses it.
JBLOCKARRAY JpegCoefficientMemory::LibraryCalls::access(j_common_ptr decoder,
                                                        jvirt_barray_ptr handle,
                                                        JDIMENSION start_row, JDIMENSION num_rows,
                                                        boolean /*writable*/)
{
    BlockArray& array = *reinterpret_cast<BlockArray*>(handle);
    if (!array.realized || num_rows > array.most_rows_at_once || start_row > array.rows ||
        num_rows > array.rows - start_row) {
        ERREXIT(decoder, JERR_BAD_VIRTUAL_ACCESS);
    }
    return array.row_starts.data() + start_row;
}

void JpegCoefficientMemory::LibraryCalls::free_pool(j_common_ptr decoder, int pool)
{
    JpegCoefficientMemory& memory = of(decoder);
    if (pool == JPOOL_IMAGE) {
        memory.arrays_.clear();
        memory.blocks_.clear();
    }
    memory.library_free_pool_(decoder, pool);
}

// One block for all arrays not yet realized, each array's rows one after
// another in it; false when the memory cannot be had.
bool JpegCoefficientMemory::place_unrealized_arrays()
{
    std::size_t total = 0;
    for (const auto& array : arrays_) {
        if (array->realized) continue;
        const std::optional<std::size_t> bytes = array_bytes(array->blocks_per_row, array->rows);
        if (!bytes || *bytes > SIZE_MAX - total) return false;
        total += *bytes;
    }
    try {
        unsigned char* next = total == 0 ? nullptr : blocks_.emplace_back(total).data();
        for (const auto& array : arrays_) {
            if (array->realized) continue;
            const std::size_t row_bytes = std::size_t{array->blocks_per_row} * sizeof(JBLOCK);
            array->row_starts.resize(array->rows);
            for (JBLOCKROW& row : array->row_starts) {
                row = reinterpret_cast<JBLOCKROW>(next);
                next += row_bytes;
            }
            array->realized = true;
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

}  // namespace quillory
