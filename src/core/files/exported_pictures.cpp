#include "files/exported_pictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "drawing/art_styles.h"
#include "files/picture_thumbnail.h"
#include "files/recipe_embedding.h"
#include "photo/photo_file.h"

namespace quillory {
namespace {

// The kinds of file a picture is saved as, the one read first first: a PNG
// holds the recipe near its start and is the smallest to read after the JPEG.
constexpr std::array<const char*, 5> PICTURE_SUFFIXES = {"png", "jpg", "ps", "svg", "pdf"};

int preference_of(const QString& suffix)
{
    const auto found = std::ranges::find_if(
        PICTURE_SUFFIXES, [&](const char* kind) { return suffix == QLatin1String(kind); });
    return static_cast<int>(found - PICTURE_SUFFIXES.begin());
}

constexpr std::string_view PNG_SIGNATURE = "\x89PNG\r\n\x1a\n";

bool is_png(std::span<const unsigned char> bytes)
{
    return bytes.size() > PNG_SIGNATURE.size() &&
           std::equal(PNG_SIGNATURE.begin(), PNG_SIGNATURE.end(), bytes.begin());
}

// Whichever is faster (bench/gallery_bench.cpp, a 196-pixel thumbnail): a
// replay costs what the picture's shapes cost, a PNG's decoding what its
// pixels do. Dots and circles are drawn again in 0.1-3 ms, against 2.5-5.5 ms
// to decode and scale the PNG; a random walk's tens of thousands of lines
// take 25 ms (A4) to 83 ms (A2) against 5 ms for its PNG.
bool png_is_faster_than_replay(const Recipe& recipe)
{
    return recipe.style == RANDOM_WALK_ART;
}

bool newer_first(const ExportedPictureFile& first, const ExportedPictureFile& second)
{
    if (first.saved != second.saved) return first.saved > second.saved;
    return first.path > second.path;
}

}  // namespace

std::vector<ExportedPictureFile> exported_picture_files(const QString& folder)
{
    QStringList patterns;
    for (const char* suffix : PICTURE_SUFFIXES) patterns << QStringLiteral("*.") + suffix;
    const QFileInfoList files = QDir(folder).entryInfoList(patterns, QDir::Files, QDir::NoSort);
    // Of each set, the file read first, and the time of the latest file.
    QHash<QString, ExportedPictureFile> by_name;
    QHash<QString, int> preference;
    for (const QFileInfo& file : files) {
        const QString name = file.completeBaseName();
        const int rank = preference_of(file.suffix());
        ExportedPictureFile& picture = by_name[name];
        if (picture.path.isEmpty() || rank < preference.value(name)) {
            picture.path = file.filePath();
            preference[name] = rank;
        }
        picture.saved = std::max(picture.saved, file.lastModified());
    }
    std::vector<ExportedPictureFile> pictures(by_name.cbegin(), by_name.cend());
    std::ranges::sort(pictures, newer_first);
    return pictures;
}

ExportedPicture load_exported_picture(const QString& path, int width)
{
    const std::vector<unsigned char> bytes = read_photo_file(QFile::encodeName(path).toStdString());
    ExportedPicture picture{parse_recipe(recipe_text_in(bytes)), {}};
    if (is_png(bytes) && png_is_faster_than_replay(picture.recipe)) {
        picture.thumbnail = thumbnail_of_png(bytes, width);
    }
    // A PNG the toolkit cannot decode still has its recipe.
    if (picture.thumbnail.isNull()) picture.thumbnail = thumbnail_of_recipe(picture.recipe, width);
    return picture;
}

}  // namespace quillory
