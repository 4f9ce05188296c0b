/*
 * Carries recipes between the studio and the system clipboard as text. Copying serialises the
 * shown picture's recipe; pasting parses the text and hands the result to the callback given at
 * construction, which does the drawing. Pasting runs inside the busy state, which turns exceptions
 * into a message, so the status line reports success only after the callback has returned.
 */
#include "recipe_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include <optional>
#include <string>

#include "busy_state.h"
#include "studio_document.h"
#include "studio_settings.h"
#include "user_dialogs.h"

namespace quillory {

Recipe recipe_in_clipboard_text(const QString& text)
{
    // Each UTF-16 unit is at least one byte of UTF-8: a text cut one unit
    // past the bound is still past it, and parse_recipe refuses it.
    const QByteArray line = text.left(static_cast<qsizetype>(MAX_RECIPE_BYTES) + 1).toUtf8();
    return parse_recipe(std::string_view(line.constData(), static_cast<std::size_t>(line.size())));
}

RecipeClipboard::RecipeClipboard(StudioDocument& document, StudioSettings& settings,
                                 BusyState& busy, UserDialogs& dialogs, AddPicture add_picture)
    : document_(document),
      settings_(settings),
      busy_(busy),
      dialogs_(dialogs),
      add_picture_(std::move(add_picture))
{
}

void RecipeClipboard::copy_recipe() const
{
    const std::optional<Recipe> recipe = document_.recipe();
    if (!recipe) return;
    QGuiApplication::clipboard()->setText(QString::fromStdString(recipe_json(*recipe)));
    settings_.status_var.set(QStringLiteral("Resepti kopioitu leikepöydälle."));
}

void RecipeClipboard::paste_recipe()
{
    if (busy_.active()) return;
    const QString text = QGuiApplication::clipboard()->text();
    const std::optional<QString> failure = busy_.run_catching([&] {
        // Thrown inside the guarded call, so blank text reaches the same error box as a recipe
        // that parse_recipe refuses.
        if (text.trimmed().isEmpty()) throw RecipeError("Leikepöydällä ei ole tekstiä.");
        add_picture_(recipe_in_clipboard_text(text));
    });
    if (failure) {
        dialogs_.show_error(QStringLiteral("Reseptiä ei voitu liittää:\n") + *failure);
        return;
    }
    // The pasted picture is the last in the history, so its number equals the count: a fifth
    // picture reads 5/5.
    const std::size_t count = document_.history().size();
    settings_.status_var.set(
        QStringLiteral("Liitetty resepti: historian kuva %1/%2.").arg(count).arg(count));
}

}  // namespace quillory
