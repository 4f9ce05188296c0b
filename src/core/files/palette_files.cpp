/*
 * Builds the bytes of a palette file in one of three formats and settles its path and format from
 * a save dialog's answer. One table ties each format to its suffix and filter text, so the filters
 * offered are the same strings the answer is later compared with. Saving builds the whole file in
 * memory first and then hands it to the writer.
 */
#include "files/palette_files.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "base/byte_writing.h"

namespace quillory {
namespace {

struct FormatEntry {
    PaletteFormat format;
    const char* suffix;
    const char* filter;  // UTF-8
};

// The order here is the order of the dialog's filters. Each format needs an entry, since entry_of
// dereferences its find without a check.
constexpr std::array<FormatEntry, 3> FORMATS{{
    {PaletteFormat::GIMP, "gpl", "GIMP-paletti (*.gpl)"},
    {PaletteFormat::ASE, "ase", "Adobe-värinäytetiedosto (*.ase)"},
    {PaletteFormat::CSS, "css", "CSS-muuttujat (*.css)"},
}};

// The name of a palette whose photo gives none.
const QString UNNAMED = QStringLiteral("paletti");

const FormatEntry& entry_of(PaletteFormat format)
{
    return *std::find_if(FORMATS.begin(), FORMATS.end(),
                         [format](const FormatEntry& entry) { return entry.format == format; });
}

// `name` on one line of plain text: control characters and runs of blanks
// become one blank, so that a name from a file name cannot end a line early.
QString one_line(const QString& name)
{
    QString line = name;
    for (QChar& character : line) {
        // simplified() joins only white space, so other control characters have to become blanks
        // before it runs. A name of nothing but these ends up empty and gets the fallback.
        if (character.category() == QChar::Other_Control) character = u' ';
    }
    line = line.simplified();
    return line.isEmpty() ? UNNAMED : line;
}

// GIMP shows palettes in a grid; a short palette fills one row.
constexpr qsizetype GIMP_COLUMNS = 10;

QByteArray gimp_palette(const Palette& palette, const QString& name)
{
    // Three colours give "Columns: 3", twenty-five give 10.
    QByteArray text = "GIMP Palette\nName: " + one_line(name).toUtf8() + "\nColumns: " +
                      QByteArray::number(std::min<qsizetype>(std::ssize(palette), GIMP_COLUMNS)) +
                      "\n#\n";
    for (const Rgb colour : palette) {
        text += QString::asprintf("%3d %3d %3d\t%s\n", colour.red, colour.green, colour.blue,
                                  hex_code(colour).c_str())
                    .toLatin1();
    }
    return text;
}

constexpr std::uint16_t ASE_COLOUR_ENTRY = 0x0001;
constexpr std::uint16_t ASE_NORMAL_COLOUR = 2;

// One colour entry: its name as UTF-16 with a closing zero (the length
// counts the zero), the model "RGB ", the components as floats 0..1 and the
// colour's type.
QByteArray ase_colour_block(Rgb colour)
{
    const QString name = QString::fromStdString(hex_code(colour));
    QByteArray entry;
    // Counted in UTF-16 units: the seven of "#rrggbb" and the zero make 8.
    append_u16_be(entry, static_cast<std::uint16_t>(name.size() + 1));
    for (const QChar unit : name) append_u16_be(entry, unit.unicode());
    append_u16_be(entry, 0);
    entry += "RGB ";
    for (const std::uint8_t component : {colour.red, colour.green, colour.blue}) {
        // The float's bits are taken as an integer so that they can be written big-endian: 255
        // becomes 1.0, written as 3F 80 00 00.
        append_u32_be(entry, std::bit_cast<std::uint32_t>(float(component) / 255.0f));
    }
    append_u16_be(entry, ASE_NORMAL_COLOUR);

    QByteArray block;
    append_u16_be(block, ASE_COLOUR_ENTRY);
    // Counts only what follows it, not the type or itself: 2 + 16 + 4 + 12 + 2 = 36 bytes for a
    // seven-character name.
    append_u32_be(block, static_cast<std::uint32_t>(entry.size()));
    return block + entry;
}

QByteArray swatch_exchange(const Palette& palette)
{
    QByteArray bytes = "ASEF";
    append_u16_be(bytes, 1);  // version 1.0
    append_u16_be(bytes, 0);
    // The number of blocks that follow, one for each colour.
    append_u32_be(bytes, static_cast<std::uint32_t>(palette.size()));
    for (const Rgb colour : palette) bytes += ase_colour_block(colour);
    return bytes;
}

QByteArray css_variables(const Palette& palette, const QString& name)
{
    // Comments do not nest: a "*/" in the name would end this one.
    const QString comment = one_line(name).replace(QStringLiteral("*/"), QStringLiteral("* /"));
    QByteArray text = "/* Väripaletti kuvasta " + comment.toUtf8() + " */\n:root {\n";
    for (std::size_t index = 0; index < palette.size(); ++index) {
        // Numbered from 1 in palette order, so reordering the palette changes which colour a
        // variable holds.
        text += "  --quillory-" + QByteArray::number(index + 1) + ": " +
                QByteArray::fromStdString(hex_code(palette[index])) + ";\n";
    }
    return text + "}\n";
}

}  // namespace

QString palette_file_filters()
{
    QStringList filters;
    for (const FormatEntry& entry : FORMATS) filters += QString::fromUtf8(entry.filter);
    return filters.join(QStringLiteral(";;"));
}

PaletteFile palette_file_for(const QString& chosen_path, const QString& selected_filter)
{
    // Lowered only for the comparison: "beach.GPL" is saved as GIMP under the path as typed.
    const QString suffix = QFileInfo(chosen_path).suffix().toLower();
    for (const FormatEntry& entry : FORMATS) {
        if (suffix == QLatin1String(entry.suffix)) return {chosen_path, entry.format};
    }
    const FormatEntry* chosen = &entry_of(PaletteFormat::GIMP);
    for (const FormatEntry& entry : FORMATS) {
        if (selected_filter == QString::fromUtf8(entry.filter)) chosen = &entry;
    }
    // Appended, not exchanged: "beach.txt" with the CSS filter becomes "beach.txt.css".
    return {chosen_path + u'.' + QLatin1String(chosen->suffix), chosen->format};
}

QString palette_name_for(const QString& photo_path)
{
    // Only the last suffix goes: "beach.old.jpg" gives "beach.old".
    const QString name = QFileInfo(photo_path).completeBaseName();
    return name.isEmpty() ? UNNAMED : name;
}

QString proposed_palette_file_name(const QString& photo_path, PaletteFormat format)
{
    return palette_name_for(photo_path) + u'.' + QLatin1String(entry_of(format).suffix);
}

QByteArray palette_file_bytes(const Palette& palette, PaletteFormat format, const QString& name)
{
    switch (format) {
        case PaletteFormat::GIMP:
            return gimp_palette(palette, name);
        case PaletteFormat::ASE:
            return swatch_exchange(palette);
        case PaletteFormat::CSS:
            return css_variables(palette, name);
    }
    // Reached only by a value outside the enumeration, as each format returns above.
    return {};
}

void save_palette(const Palette& palette, const QString& name, const PaletteFile& file,
                  const AtomicFileWriter& writer)
{
    writer.save(file.path, palette_file_bytes(palette, file.format, name));
}

}  // namespace quillory
