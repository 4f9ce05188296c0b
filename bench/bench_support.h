#pragma once

#include <QColor>
#include <QString>

#include <string>
#include <string_view>

#include "drawing/art_styles.h"

#include "base/colour.h"
#include "user_dialogs.h"

namespace quillory {

// A palette of 50 colours, as the program takes from a photo: hues around
// the wheel at three lightnesses. Drawings cost more with more colours (each
// colour change is a pen change, and PostScript names every colour).
inline const Palette BENCH_PALETTE = [] {
    Palette palette;
    for (int index = 0; index < 50; ++index) {
        const QColor colour =
            QColor::fromHsv(index * 360 / 50, 150 + index % 3 * 50, 110 + index % 3 * 60);
        palette.push_back({static_cast<std::uint8_t>(colour.red()),
                           static_cast<std::uint8_t>(colour.green()),
                           static_cast<std::uint8_t>(colour.blue())});
    }
    return palette;
}();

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
    QString choose_picture_path(const QString&) override { return {}; }
    SaveAnswer choose_save_path(const QString&, const QString&) override { return {}; }
    bool confirm_replacing(const QString&) override { return false; }
    void show_error(const QString&) override {}
    UnsavedPictureChoice ask_about_unsaved_picture() override
    {
        return UnsavedPictureChoice::CLOSE_WITHOUT_SAVING;
    }
    bool choose_printer(QPrinter&) override { return false; }
};

}  // namespace quillory
