#pragma once

#include <QString>

#include <functional>

#include "recipe/recipe.h"

namespace quillory {

class BusyState;
class StudioDocument;
struct StudioSettings;
class UserDialogs;

// The recipe of the text on the clipboard, read by parse_recipe with its
// refusals, RECIPE_TOO_LONG for a text past MAX_RECIPE_BYTES among them
// (found without copying more than that of a huge text). Throws RecipeError.
[[nodiscard]] Recipe recipe_in_clipboard_text(const QString& text);

// "Kopioi resepti" and "Liitä resepti": a picture's recipe through the
// clipboard as the text the files carry (recipe_json), to keep, send or
// paste into another Quillory.
class RecipeClipboard {
public:
    // How a pasted picture joins the studio: drawn on a fresh surface and
    // added to the history (Studio::add_picture), run with the studio busy;
    // throws RecipeError before anything changes.
    using AddPicture = std::function<void(const Recipe&)>;

    RecipeClipboard(StudioDocument& document, StudioSettings& settings, BusyState& busy,
                    UserDialogs& dialogs, AddPicture add_picture);

    // "Kopioi resepti": the shown picture's recipe line to the clipboard,
    // reported in the status line; nothing when no picture is shown.
    void copy_recipe() const;

    // "Liitä resepti": draws the clipboard's recipe and adds its picture to
    // the history, reported in the status line; the picture counts as
    // unsaved. A clipboard without text, or a recipe that cannot be used, is
    // reported in an error box with parse_recipe's reason and changes nothing. Does nothing while
    // the studio is busy.
    void paste_recipe();

private:
    StudioDocument& document_;
    StudioSettings& settings_;
    BusyState& busy_;
    UserDialogs& dialogs_;
    AddPicture add_picture_;
};

}  // namespace quillory
