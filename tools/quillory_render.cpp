// quillory-render: draws a picture again from the recipe inside an exported
// PNG, JPEG, PostScript, SVG or PDF file (or a recipe file) and writes it as
// SVG, PDF, PNG at any whole scale, or PostScript identical to the exported one.
//
//   quillory-render EXPORT_OR_RECIPE -o OUT.svg|OUT.pdf|OUT.png|OUT.ps [--scale N]
//
// Exit status: 0 written, 1 no usable recipe or the output could not be
// written (nothing is left under OUT then), 2 wrong usage.

#include <QByteArray>
#include <QFileInfo>
#include <QString>

#include <charconv>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "files/atomic_file_writer.h"
#include "files/recipe_embedding.h"
#include "files/recipe_rendering.h"
#include "photo/photo_file.h"
#include "recipe/recipe.h"
#include "recipe/shown_text.h"

namespace {

using namespace quillory;

constexpr const char* USAGE =
    "käyttö: quillory-render VIENTI_TAI_RESEPTI -o KUVA.svg|KUVA.pdf|KUVA.png|KUVA.ps "
    "[--scale N]\n"
    "  Piirtää kuvan uudelleen viedyn PNG-, JPEG-, PostScript-, SVG- tai PDF-tiedoston\n"
    "  tai reseptitiedoston reseptistä. --scale N (1–16) suurentaa PNG-kuvan N-kertaiseksi.\n";
// 16 × is 15680 × 11200 pixels, 700 MB of raster: enough for any print.
constexpr int MAX_SCALE = 16;

struct Request {
    std::string input;
    std::string output;
    int scale = 1;
};

std::optional<int> scale_of(std::string_view text)
{
    int scale = 0;
    const char* end = text.data() + text.size();
    if (std::from_chars(text.data(), end, scale).ptr != end || scale < 1 || scale > MAX_SCALE) {
        return std::nullopt;
    }
    return scale;
}

std::optional<Request> parse_arguments(int argc, char* argv[])
{
    Request request;
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        const bool has_value = index + 1 < argc;
        if (argument == "-o" && has_value) {
            request.output = argv[++index];
        } else if (argument == "--scale" && has_value) {
            const std::optional<int> scale = scale_of(argv[++index]);
            if (!scale) return std::nullopt;
            request.scale = *scale;
        } else if (request.input.empty() && !argument.starts_with('-')) {
            request.input = argument;
        } else {
            return std::nullopt;
        }
    }
    if (request.input.empty() || request.output.empty()) return std::nullopt;
    return request;
}

}  // namespace

int main(int argc, char* argv[])
{
    const std::optional<Request> request = parse_arguments(argc, argv);
    const std::optional<PictureFormat> format =
        request ? picture_format_for(request->output) : std::nullopt;
    if (!format) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    try {
        const Recipe recipe = parse_recipe(recipe_text_in(read_photo_file(request->input)));
        const QString output = QString::fromLocal8Bit(request->output.c_str());
        const QByteArray document = render_recipe(recipe, *format, request->scale,
                                                  QFileInfo(output).fileName().toStdString());
        AtomicFileWriter().save(output, document);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", shown_text(request->input, 200).c_str(), error.what());
        return 1;
    }
    return 0;
}
