#include "vips_runtime.h"

#include <vips/vips8>

#include <mutex>
#include <stdexcept>

namespace quillory {

void ensure_vips_started()
{
    static std::once_flag started;
    std::call_once(started, [] {
        if (VIPS_INIT("quillory") != 0) {
            throw std::runtime_error("Kuvakirjaston käynnistys epäonnistui.");
        }
        // A file may change between two reads; a cached decode would hide that.
        vips_cache_set_max(0);
        // The program logs nothing; failures reach the user as exceptions instead.
        g_log_set_handler("VIPS", G_LOG_LEVEL_WARNING,
                          [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
    });
}

}  // namespace quillory
