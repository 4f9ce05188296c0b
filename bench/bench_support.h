#pragma once

#include <QString>

#include <string>
#include <string_view>

#include "art_styles.h"

#include "colour.h"
#include "user_dialogs.h"

namespace quillory {

// A palette of eight colours, light and dark, for drawings in benchmarks.
inline const Palette BENCH_PALETTE{{231, 111, 81}, {244, 162, 97}, {233, 196, 106},
                                   {42, 157, 143}, {38, 70, 83},   {120, 40, 90},
                                   {15, 15, 15},   {200, 200, 230}};

// A style and parameter as a benchmark name: "RandomWalkArt/A2".
inline std::string bench_name(const ArtStyle& style, std::string_view parameter)
{
    std::string name;
    for (const char letter : style.name) {
        if (letter != ' ') name += letter;
    }
    return name + '/' + std::string(parameter);
}

// Dialogs that nobody answers: the benchmarks choose no file and show no box.
class NoDialogs : public UserDialogs {
public:
    QString choose_image_path() override { return {}; }
    void show_error(const QString&) override {}
};

}  // namespace quillory
