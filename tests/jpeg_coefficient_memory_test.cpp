// The coefficient memory driven as libjpeg drives it, without a JPEG: what it
// cannot give, or is asked wrongly, must fail through the decoder's error
// handler with libjpeg's own error, never as a stray exception or a pointer
// past its block. (That decoded pixels are right, the JPEG decoder tests show.)

#include <gtest/gtest.h>

#include <cstdio>  // before jpeglib.h, which uses FILE

#include <jerror.h>
#include <jpeglib.h>

#include <string>

#include "photo/jpeg_coefficient_memory.h"

namespace quillory {
namespace {

struct Case {
    std::string name;
    JDIMENSION blocks_per_row, rows, most_rows_at_once;
    JDIMENSION start_row, num_rows;
    int failure;  // libjpeg's message code, or 0
};

// The code libjpeg's error handler was called with while one array of the
// case's shape is requested, realized and accessed as the case says; 0 when
// none was, and the rows given were zero.
int failure_of(const Case& test)
{
    jpeg_error_mgr errors{};
    jpeg_decompress_struct decoder{};
    decoder.err = jpeg_std_error(&errors);
    errors.error_exit = [](j_common_ptr failing) { throw failing->err->msg_code; };
    jpeg_create_decompress(&decoder);
    JpegCoefficientMemory memory;
    memory.serve(decoder);
    const auto common = reinterpret_cast<j_common_ptr>(&decoder);
    int failure = 0;
    try {
        jvirt_barray_ptr array = decoder.mem->request_virt_barray(
            common, JPOOL_IMAGE, TRUE, test.blocks_per_row, test.rows, test.most_rows_at_once);
        decoder.mem->realize_virt_arrays(common);
        JBLOCKARRAY rows =
            decoder.mem->access_virt_barray(common, array, test.start_row, test.num_rows, TRUE);
        for (JDIMENSION row = 0; row < test.num_rows; ++row) {
            for (JDIMENSION block = 0; block < test.blocks_per_row; ++block) {
                for (const JCOEF coefficient : rows[row][block]) EXPECT_EQ(coefficient, 0);
            }
        }
    } catch (int code) {
        failure = code;
    }
    jpeg_destroy_decompress(&decoder);
    return failure;
}

TEST(JpegCoefficientMemory, FailsAsLibjpegsOwnMemoryManagerWould)
{
    constexpr JDIMENSION MOST = 0xffffffff;
    const Case cases[] = {
        {"last rows", 4, 10, 2, 8, 2, 0},
        {"rows past the end", 4, 10, 2, 9, 2, JERR_BAD_VIRTUAL_ACCESS},
        {"end past the largest row number", 4, 10, 2, MOST, 2, JERR_BAD_VIRTUAL_ACCESS},
        {"more rows at once than asked for", 4, 10, 2, 0, 3, JERR_BAD_VIRTUAL_ACCESS},
        {"more than the address space", 1 << 24, 1 << 24, 1, 0, 1, JERR_OUT_OF_MEMORY},
    };
    for (const Case& test : cases) EXPECT_EQ(failure_of(test), test.failure) << test.name;
}

}  // namespace
}  // namespace quillory
