#include "encoding_table.h"

#include "module_table.h"

namespace quillory {

const EncodingModule& encoding_module()
{
    using Entry = const EncodingModule* (*)();
    static const EncodingModule* const table =
        reinterpret_cast<Entry>(imaging_module_entry(ENCODING_MODULE_ENTRY))();
    return *table;
}

}  // namespace quillory
