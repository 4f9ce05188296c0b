/*
 * Fetches the table for saving pictures through module_table(), which caches it.
 */
#include "encoding_table.h"

#include "module_table.h"

namespace quillory {

const EncodingModule& encoding_module()
{
    return module_table<EncodingModule>(ENCODING_MODULE_ENTRY);
}

}  // namespace quillory
