#include "picture_caption.h"

#include <QLocale>

#include "drawing/art_styles.h"
#include "qt_text.h"

namespace quillory {

QString picture_caption(const Recipe& recipe)
{
    const ArtStyle* style = find_style(recipe.style);
    const QString parameter =
        style != nullptr ? to_qstring(style->parameter_label) + QStringLiteral(": ") : QString();
    // The seed as the recipe writes it, so that the two can be matched.
    return QStringLiteral("%1 · %2%3 · siemen 0x%4 · kohta %5")
        .arg(to_qstring(recipe.style), parameter, to_qstring(recipe.parameter),
             QString::number(recipe.seed, 16),
             QLocale().toString(static_cast<qulonglong>(recipe.position)));
}

}  // namespace quillory
