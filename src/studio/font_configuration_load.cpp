#include "font_configuration_load.h"

#include <fontconfig/fontconfig.h>

namespace quillory {

// The toolkit reads the same configuration through the same library, which
// keeps one per process: it takes this one when ready, else reads its own.
FontConfigurationLoad::FontConfigurationLoad() : thread_([] { (void)FcInit(); })
{
}

FontConfigurationLoad::~FontConfigurationLoad()
{
    thread_.join();
}

}  // namespace quillory
