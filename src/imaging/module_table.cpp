// Loading the imaging module and finding its tables.
#include "module_table.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>
#include <system_error>

namespace quillory {
namespace {

// Where the module is: under lib/quillory beside the program's bin folder,
// as installed. The build tree has the same layout, so the one path serves
// both. A full path, as a sanitizer's dlopen would not search the program's
// own run path.
std::string module_path()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return IMAGING_MODULE_FILE;
    return (program.parent_path() / ".." / QUILLORY_IMAGING_DIR / IMAGING_MODULE_FILE).string();
}

std::string load_failure(const std::string& path)
{
    const char* reason = ::dlerror();
    return "Kuvakirjastoa ei voitu ladata: " + std::string(reason ? reason : path);
}

// The module, loaded once and kept for the life of the process.
void* imaging_module_library()
{
    static void* library = nullptr;
    static std::string failure;
    static std::once_flag loaded;
    std::call_once(loaded, [] {
        const std::string path = module_path();
        library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) failure = load_failure(path);
    });
    if (library == nullptr) throw std::runtime_error(failure);
    return library;
}

}  // namespace

void* imaging_module_entry(const char* entry)
{
    void* library = imaging_module_library();
    void* function = ::dlsym(library, entry);
    if (function == nullptr) throw std::runtime_error(load_failure(entry));
    return function;
}

const PhotoModule& photo_module()
{
    return module_table<PhotoModule>(PHOTO_MODULE_ENTRY);
}

}  // namespace quillory
