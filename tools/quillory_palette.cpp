// quillory-palette: prints, for each image file given, the palette that
// Quillory takes from it, as JSON ([[r,g,b], ...]), one line per file.
// With --time, the extraction time (decoding included) follows on stderr.
// A developer tool for measuring palettes; the app itself reads no command line.

#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "palette/palette.h"
#include "photo_loading.h"

namespace {

std::string palette_json(const quillory::Palette& palette)
{
    std::string json = "[";
    for (const quillory::Rgb& colour : palette) {
        if (json.size() > 1) json += ",";
        json += "[" + std::to_string(colour.red) + "," + std::to_string(colour.green) + "," +
                std::to_string(colour.blue) + "]";
    }
    return json + "]";
}

}  // namespace

int main(int argc, char* argv[])
{
    bool show_time = false;
    int files = 0;
    int failures = 0;
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        if (argument == "--time") {
            show_time = true;
            continue;
        }
        if (argument == "--help" || argument == "-h") {
            std::printf("usage: quillory-palette [--time] IMAGE...\n");
            return 0;
        }
        ++files;
        try {
            const auto start = std::chrono::steady_clock::now();
            const quillory::Palette palette =
                quillory::extract_palette(quillory::load_photo(argv[index]));
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - start;
            std::printf("%s\n", palette_json(palette).c_str());
            if (show_time) std::fprintf(stderr, "%s: %.1f ms\n", argv[index], took.count());
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s: %s\n", argv[index], error.what());
            ++failures;
        }
    }
    if (files == 0) {
        std::fprintf(stderr, "usage: quillory-palette [--time] IMAGE...\n");
        return 2;
    }
    return failures == 0 ? 0 : 1;
}
