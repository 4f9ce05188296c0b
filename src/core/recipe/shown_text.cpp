/*
 * Decodes UTF-8 and rebuilds it one code point at a time, with visible escapes in place of control
 * and format characters.
 */
#include "recipe/shown_text.h"

#include <QList>
#include <QString>

namespace quillory {
namespace {

bool is_invisible(char32_t character)
{
    const QChar::Category category = QChar::category(character);
    return category == QChar::Other_Control || category == QChar::Other_Format;
}

QString escaped(char32_t character)
{
    return character < 0x100 ? QStringLiteral("\\x%1").arg(character, 2, 16, QLatin1Char('0'))
                             : QStringLiteral("\\u%1").arg(character, 4, 16, QLatin1Char('0'));
}

}  // namespace

std::string shown_text(std::string_view text, std::size_t max_characters)
{
    const QString decoded = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    QString shown;
    std::size_t count = 0;
    for (const char32_t character : decoded.toUcs4()) {
        // Tested before appending, so a text of exactly `max_characters` gets no ellipsis; an
        // escape counts as one character.
        if (count++ == max_characters) return (shown + QChar(0x2026)).toStdString();
        shown += is_invisible(character) ? escaped(character) : QString::fromUcs4(&character, 1);
    }
    return shown.toStdString();
}

}  // namespace quillory
