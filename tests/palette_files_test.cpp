// A palette saved for other programs: GIMP's palette text, Adobe's swatch
// exchange file and CSS custom properties, the file the save dialog's answer
// means, and saves that fail.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <cerrno>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "files/palette_files.h"
#include "palette/palette.h"
#include "test_support.h"

namespace quillory {
namespace {

// Not in any order a sort would give, with both ends of the range.
const Palette COLOURS{{255, 0, 51}, {0, 0, 0}, {102, 153, 204}, {255, 255, 255}, {7, 128, 9}};

// What GIMP takes from a palette file.
struct GimpPalette {
    std::string name;
    int columns = 0;  // none given
    Palette colours;
    std::vector<std::string> colour_names;
};

// Reads a palette as GIMP's loader does: the first line "GIMP Palette", then
// "Name:" and "Columns:" headers, "#" comments and empty lines skipped, and
// one colour a line: red, green and blue 0..255 separated by blanks, the
// rest after one more blank or tab being the colour's name. Nothing when
// the file is not one.
std::optional<GimpPalette> read_gimp_palette(const QByteArray& file)
{
    std::istringstream lines(file.toStdString());
    std::string line;
    if (!std::getline(lines, line) || line != "GIMP Palette") return std::nullopt;
    GimpPalette palette;
    while (std::getline(lines, line)) {
        if (line.starts_with("Name: ")) {
            palette.name = line.substr(6);
        } else if (line.starts_with("Columns: ")) {
            palette.columns = std::stoi(line.substr(9));
        } else if (line.empty() || line.starts_with('#')) {
            continue;
        } else {
            std::istringstream fields(line);
            int red = -1, green = -1, blue = -1;
            if (!(fields >> red >> green >> blue)) return std::nullopt;
            for (const int value : {red, green, blue}) {
                if (value < 0 || value > 255) return std::nullopt;
            }
            palette.colours.push_back(
                Rgb{std::uint8_t(red), std::uint8_t(green), std::uint8_t(blue)});
            fields.get();  // the separator
            std::string name;
            std::getline(fields, name);
            palette.colour_names.push_back(name);
        }
    }
    return palette;
}

std::vector<std::string> hex_codes(const Palette& palette)
{
    std::vector<std::string> codes;
    for (const Rgb colour : palette) codes.push_back(hex_code(colour));
    return codes;
}

TEST(GimpPaletteFile, ReadsBackWithTheSameColoursInTheSameOrder)
{
    const QByteArray file = palette_file_bytes(COLOURS, PaletteFormat::GIMP, "beach");
    const std::optional<GimpPalette> read = read_gimp_palette(file);
    ASSERT_TRUE(read) << file.toStdString();
    EXPECT_EQ(read->name, "beach");
    EXPECT_EQ(read->colours, COLOURS);
    EXPECT_EQ(read->colour_names, hex_codes(COLOURS));
    // GIMP's own layout: components right-aligned in three columns, a tab before the name.
    EXPECT_TRUE(file.contains("\n  7 128   9\t#078009\n")) << file.toStdString();
}

// GIMP lays the colours out in as many columns as the file says: a short
// palette on one row, a longer one ten to a row.
TEST(GimpPaletteFile, ColumnsAreOneRowOfUpToTen)
{
    struct Case {
        std::size_t colours;
        int columns;
    };
    for (const Case test : {Case{1, 1}, {5, 5}, {10, 10}, {11, 10}, {PALETTE_CAP, 10}}) {
        const Palette palette(test.colours, Rgb{7, 128, 9});
        const QByteArray file = palette_file_bytes(palette, PaletteFormat::GIMP, "beach");
        const std::optional<GimpPalette> read = read_gimp_palette(file);
        ASSERT_TRUE(read) << file.toStdString();
        EXPECT_EQ(read->columns, test.columns) << test.colours << " colours";
        EXPECT_EQ(read->colours, palette);
    }
}

TEST(SwatchExchangeFile, TwoColoursByteForByte)
{
    const QByteArray expected = QByteArray::fromHex(
        "41534546 0001 0000"                            // "ASEF", version 1.0
        "00000002"                                      // blocks
        "0001 00000024"                                 // a colour entry of 36 bytes:
        "0008 0023 0066 0066 0030 0030 0033 0033 0000"  // "#ff0033", 8 units with the zero
        "52474220"                                      // "RGB "
        "3f800000 00000000 3e4ccccd"                    // 1.0 0.0 0.2
        "0002"                                          // normal colour
        "0001 00000024"                                 // and another:
        "0008 0023 0036 0036 0039 0039 0063 0063 0000"  // "#6699cc"
        "52474220"
        "3ecccccd 3f19999a 3f4ccccd"  // 0.4 0.6 0.8
        "0002");
    const Palette two{{255, 0, 51}, {102, 153, 204}};
    EXPECT_EQ(palette_file_bytes(two, PaletteFormat::ASE, "beach").toHex(' '), expected.toHex(' '));
}

// The custom properties of a CSS file that holds one comment and then
// nothing but a :root rule of "--name: #rrggbb;" declarations, as
// name-value pairs; nothing when the file holds anything else.
std::optional<std::vector<std::pair<QString, QString>>> css_root_properties(const QByteArray& file)
{
    static const QRegularExpression comment(QStringLiteral(R"(^/\*.*?\*/\s*)"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression rule(
        QStringLiteral(R"(^:root\s*\{((?:\s*--[\w-]+:\s*#[0-9a-f]{6};)*)\s*\}\s*$)"));
    static const QRegularExpression declaration(QStringLiteral(R"(--([\w-]+):\s*(#[0-9a-f]{6});)"));
    QString text = QString::fromUtf8(file);
    const QRegularExpressionMatch opening = comment.match(text);
    if (!opening.hasMatch()) return std::nullopt;
    text.remove(0, opening.capturedLength());
    const QRegularExpressionMatch root = rule.match(text);
    if (!root.hasMatch()) return std::nullopt;
    std::vector<std::pair<QString, QString>> properties;
    for (const QRegularExpressionMatch& match : declaration.globalMatch(root.captured(1))) {
        properties.emplace_back(match.captured(1), match.captured(2));
    }
    return properties;
}

TEST(CssFile, OneCustomPropertyPerColourInOrder)
{
    const QByteArray file = palette_file_bytes(COLOURS, PaletteFormat::CSS, "beach");
    const auto properties = css_root_properties(file);
    ASSERT_TRUE(properties) << file.toStdString();
    ASSERT_EQ(properties->size(), COLOURS.size());
    for (std::size_t index = 0; index < COLOURS.size(); ++index) {
        EXPECT_EQ((*properties)[index].first, QStringLiteral("quillory-%1").arg(index + 1));
        EXPECT_EQ((*properties)[index].second, QString::fromStdString(hex_code(COLOURS[index])));
    }
    EXPECT_TRUE(file.startsWith("/* Väripaletti kuvasta beach */\n")) << file.toStdString();
}

// A photo's name, which may hold anything a file name can, as each file
// carries it.
struct NameCase {
    const char* name;
    QString photo_name;
    std::string gimp_name;
};

class OddPhotoName : public ::testing::TestWithParam<NameCase> {};

TEST_P(OddPhotoName, LeavesEveryFileWhole)
{
    const QByteArray gimp = palette_file_bytes(COLOURS, PaletteFormat::GIMP, GetParam().photo_name);
    const std::optional<GimpPalette> read = read_gimp_palette(gimp);
    ASSERT_TRUE(read) << gimp.toStdString();
    EXPECT_EQ(read->name, GetParam().gimp_name);
    EXPECT_EQ(read->colours, COLOURS);

    const QByteArray css = palette_file_bytes(COLOURS, PaletteFormat::CSS, GetParam().photo_name);
    const auto properties = css_root_properties(css);
    ASSERT_TRUE(properties) << css.toStdString();
    EXPECT_EQ(properties->size(), COLOURS.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OddPhotoName,
    ::testing::Values(NameCase{"line breaks", "first\nsecond\r\nthird", "first second third"},
                      NameCase{"tabs and controls",
                               "a\tb\x01"
                               "c\x7f",
                               "a b c"},
                      NameCase{"closes a CSS comment", "end */ .x { color: red }",
                               "end */ .x { color: red }"},
                      NameCase{"nothing but blanks", " \n ", "paletti"},
                      NameCase{"beyond ASCII", "rantapäivä 🌅", "rantapäivä 🌅"}),
    testing::CaseName());

QStringList filters()
{
    return palette_file_filters().split(QStringLiteral(";;"));
}

TEST(PaletteFileChoice, DialogListsTheThreeFormatsGimpFirst)
{
    EXPECT_EQ(filters(), QStringList({"GIMP-paletti (*.gpl)", "Adobe-värinäytetiedosto (*.ase)",
                                      "CSS-muuttujat (*.css)"}));
}

// A save dialog's answer: the path typed and the filter chosen.
struct ChoiceCase {
    const char* name;
    QString chosen_path;
    int filter;  // index into filters(), -1 for a text that is none of them
    PaletteFile expected;
};

class PaletteFileChoiceOf : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(PaletteFileChoiceOf, AnswerOfTheSaveDialog)
{
    const ChoiceCase& row = GetParam();
    const QString filter =
        row.filter < 0 ? QStringLiteral("Kaikki tiedostot (*)") : filters()[row.filter];
    EXPECT_EQ(palette_file_for(row.chosen_path, filter), row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PaletteFileChoiceOf,
    ::testing::Values(
        ChoiceCase{"suffix over filter", "/p/beach.gpl", 2, {"/p/beach.gpl", PaletteFormat::GIMP}},
        ChoiceCase{"suffix in capitals", "/p/beach.ASE", 0, {"/p/beach.ASE", PaletteFormat::ASE}},
        ChoiceCase{"css suffix", "/p/beach.css", 1, {"/p/beach.css", PaletteFormat::CSS}},
        ChoiceCase{"no suffix, ase filter", "/p/beach", 1, {"/p/beach.ase", PaletteFormat::ASE}},
        ChoiceCase{"no suffix, css filter", "/p/beach", 2, {"/p/beach.css", PaletteFormat::CSS}},
        ChoiceCase{
            "other suffix kept", "/p/beach.txt", 0, {"/p/beach.txt.gpl", PaletteFormat::GIMP}},
        ChoiceCase{"unknown filter", "/p/beach", -1, {"/p/beach.gpl", PaletteFormat::GIMP}}),
    testing::CaseName());

struct ProposedCase {
    const char* name;
    QString photo_path;
    PaletteFormat format;
    QString expected;
};

class ProposedPaletteName : public ::testing::TestWithParam<ProposedCase> {};

TEST_P(ProposedPaletteName, IsThePhotosName)
{
    EXPECT_EQ(proposed_palette_file_name(GetParam().photo_path, GetParam().format),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProposedPaletteName,
    ::testing::Values(ProposedCase{"jpeg", "/photos/beach.jpg", PaletteFormat::GIMP, "beach.gpl"},
                      ProposedCase{"dots in the name", "/photos/my.trip.png", PaletteFormat::ASE,
                                   "my.trip.ase"},
                      ProposedCase{"no photo", "", PaletteFormat::CSS, "paletti.css"}),
    testing::CaseName());

// Saving into a folder of a test's own.
class PaletteSave : public ::testing::Test {
protected:
    [[nodiscard]] QString path(const QString& name) const
    {
        return QDir(folder_.path()).filePath(name);
    }

    // Every entry of the folder, hidden temporary files included.
    [[nodiscard]] QStringList entries() const
    {
        return QDir(folder_.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name);
    }

    // The reason a save failed, or an empty text when it did not.
    static QString failure_of(const PaletteFile& file,
                              const AtomicFileWriter& writer = AtomicFileWriter())
    {
        try {
            save_palette(COLOURS, "beach", file, writer);
        } catch (const std::runtime_error& error) {
            return QString::fromUtf8(error.what());
        }
        return {};
    }

private:
    QTemporaryDir folder_;
};

TEST_F(PaletteSave, WritesTheFilesBytes)
{
    for (const PaletteFormat format :
         {PaletteFormat::GIMP, PaletteFormat::ASE, PaletteFormat::CSS}) {
        const QString file = path(proposed_palette_file_name("beach.jpg", format));
        EXPECT_EQ(failure_of({file, format}), QString());
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll(), palette_file_bytes(COLOURS, format, "beach"));
    }
}

TEST_F(PaletteSave, MissingFolderIsReportedAndNothingWritten)
{
    EXPECT_EQ(failure_of({path("gone/beach.gpl"), PaletteFormat::GIMP}),
              "Tiedostoa beach.gpl ei voitu kirjoittaa: tiedostoa tai kansiota ei ole.");
    EXPECT_TRUE(entries().isEmpty()) << entries().join(' ').toStdString();
}

// A disk that fills up halfway through the file.
ssize_t half_then_full(int file, const char* bytes, std::size_t size)
{
    (void)::write(file, bytes, size / 2);
    errno = ENOSPC;
    return -1;
}

TEST_F(PaletteSave, FullDiskLeavesNoFileAndKeepsTheOldOne)
{
    const AtomicFileWriter full_disk(half_then_full);
    testing::write_file(path("old.gpl"), "the palette saved before");
    for (const PaletteFormat format :
         {PaletteFormat::GIMP, PaletteFormat::ASE, PaletteFormat::CSS}) {
        const QString name = proposed_palette_file_name("beach.jpg", format);
        EXPECT_EQ(failure_of({path(name), format}, full_disk),
                  "Tiedostoa " + name + " ei voitu kirjoittaa: levy on täynnä.");
    }
    EXPECT_EQ(failure_of({path("old.gpl"), PaletteFormat::GIMP}, full_disk),
              "Tiedostoa old.gpl ei voitu kirjoittaa: levy on täynnä.");
    EXPECT_EQ(entries(), QStringList{"old.gpl"});
    QFile old(path("old.gpl"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "the palette saved before");
}

}  // namespace
}  // namespace quillory
