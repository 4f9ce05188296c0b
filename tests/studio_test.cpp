/*
 * Drives a whole Studio through its actions with scripted dialogs, then checks the document,
 * settings, drawing, status text and window that result. A test queues the dialogs' answers first,
 * acts next, and reads the recorded questions and errors last. Most tests share the studio of
 * their fixture; NewStyle builds its own, because the style table is extended before that Studio
 * exists. The parameterized suites keep one test body each and take inputs and expected results
 * from rows of small case structs. Where a picture has to stay unsaved, or only its shapes matter,
 * autosave is turned off before create_art().
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "canvas_export.h"
#include "drawing/art_styles.h"
#include "drawing/turtle.h"
#include "palette_source.h"
#include "recipe/recipe.h"
#include "studio_fixture.h"
#include "studio_window.h"
#include "turtle_canvas.h"

namespace quillory {
namespace {

using testing::shapes_of;
using testing::some_photo;
using testing::text_named_as_image;

// Compared whole, so a change of wording in the program has to be made here too.
const QString NO_IMAGE = QStringLiteral("Valitse ensin kuva, jotta värit saadaan poimittua.");

using StudioActions = testing::StudioFixture;

TEST_F(StudioActions, CreateArtWithoutImageOnlyShowsTheError)
{
    // The same pointer at the end shows that the refusal came before the surface was replaced.
    TurtleCanvas* surface = studio->window().turtle_canvas();
    studio->create_art();
    EXPECT_EQ(dialogs->errors_shown, QStringList{NO_IMAGE});
    EXPECT_EQ(status(), "Lataa kuva ja valitse taidetyyli.");
    EXPECT_EQ(studio->window().turtle_canvas(), surface);
}

TEST_F(StudioActions, ChoosingAPhotoSetsPaletteNameStatusAndPreview)
{
    choose(some_photo());
    // Stops here and prints the messages: after a failed choice the checks below would fail too,
    // without telling why.
    ASSERT_TRUE(dialogs->errors_shown.isEmpty()) << dialogs->errors_shown.join("; ").toStdString();
    const StudioDocument& document = studio->document();
    EXPECT_EQ(document.filepath(), some_photo());
    EXPECT_EQ(studio->window().image_label()->text(), "some_photo.png");
    // The number is taken from the document, so the test fixes the wording and the agreement of
    // status and palette, not how many colours the photo yields.
    EXPECT_EQ(status(), QStringLiteral("Kuva ladattu. Paletissa %1 uniikkia väriä.")
                            .arg(document.rgb_colors().size()));
    const QLabel* preview = studio->window().preview_label();
    EXPECT_TRUE(preview->text().isEmpty());
    // The photo is 600 × 400 pixels; at a width of 290 its height is 290 * 400 / 600 = 193.3, so
    // 193 means the proportions were kept.
    EXPECT_EQ(preview->pixmap().size(), QSize(290, 193));
}

// Declared ahead because RechoiceCase holds a pointer to one of its methods, while the class
// itself names RechoiceCase as its parameter type.
class ChoosingAgain;

// A second choice that repeats either the first one's path or its palette.
struct RechoiceCase {
    std::string name;
    // Makes the second photo from the first one.
    QString (ChoosingAgain::*second_photo)(const QString& first) const;
    // Whether the second choice must yield a palette equal to the first one's.
    bool same_palette;
};

// The helpers are public because the rows of the suite take their addresses from outside the
// class; the test body then calls the chosen one through this.
class ChoosingAgain : public testing::StudioFixture,
                      public ::testing::WithParamInterface<RechoiceCase> {
public:
    // The first photo: a copy of some_photo() in the home folder.
    QString first_photo() const
    {
        const QString path = QDir(home.path()).filePath("photo.png");
        // A copy, since changed_on_disk() deletes and rewrites this file, while some_photo() is
        // shared by the whole test process.
        QFile::copy(some_photo(), path);
        return path;
    }

    // The same file, its colours changed on disk since it was chosen.
    QString changed_on_disk(const QString& first) const
    {
        // QFile::copy() does not overwrite an existing file. Without this removal the old photo
        // would stay and the palette would not change.
        QFile::remove(first);
        QFile::copy(inverted_photo(), first);
        return first;
    }

    // Another file of the same pixels, so of the same palette.
    QString twin_of(const QString& first) const
    {
        const QString twin = QDir(home.path()).filePath("twin.png");
        QFile::copy(first, twin);
        return twin;
    }
};

TEST_P(ChoosingAgain, TheDocumentTakesTheNewChoiceAndAnnouncesIt)
{
    const QString first = first_photo();
    choose(first);
    // Copied by value, as the document's own palette is replaced by the second choice.
    const Palette first_palette = studio->document().rgb_colors();
    // Created after the first choice, so the one signal expected below is the second choice's
    // alone.
    const QSignalSpy announced(&studio->document(), &StudioDocument::palette_changed);

    // changed_on_disk() returns the path it was given, twin_of() a new path with the same pixels.
    // Neither an equal path nor an equal palette may make the studio skip the update.
    const QString second = (this->*GetParam().second_photo)(first);
    choose(second);
    ASSERT_TRUE(dialogs->errors_shown.isEmpty()) << dialogs->errors_shown.join('\n').toStdString();
    const StudioDocument& document = studio->document();
    EXPECT_EQ(announced.size(), 1);
    EXPECT_EQ(document.filepath(), second);
    EXPECT_EQ(document.rgb_colors() == first_palette, GetParam().same_palette);
    EXPECT_EQ(studio->window().image_label()->text(), QFileInfo(second).fileName());
    EXPECT_EQ(status(), QStringLiteral("Kuva ladattu. Paletissa %1 uniikkia väriä.")
                            .arg(document.rgb_colors().size()));
}

INSTANTIATE_TEST_SUITE_P(PathOrPaletteRepeated, ChoosingAgain,
                         ::testing::Values(RechoiceCase{"same photo changed on disk",
                                                        &ChoosingAgain::changed_on_disk, false},
                                           RechoiceCase{"another photo of the same palette",
                                                        &ChoosingAgain::twin_of, true}),
                         testing::CaseName());

TEST_F(StudioActions, CancelledOrFailedChoiceKeepsEverything)
{
    choose(some_photo());
    const Palette palette = studio->document().rgb_colors();
    const QString shown_status = status();
    // The cache key identifies a pixmap's contents, and a newly made pixmap gets a key of its own.
    // An equal key afterwards shows that the preview was left alone, not drawn again with the same
    // look.
    const qint64 preview_key = studio->window().preview_label()->pixmap().cacheKey();

    choose({});  // cancelled
    choose(text_named_as_image());

    // One error for two choices: the empty path passes silently and only the text file is
    // reported.
    ASSERT_EQ(dialogs->errors_shown.size(), 1);
    EXPECT_TRUE(dialogs->errors_shown[0].startsWith("Kuvan analysointi ei onnistunut:\n"));
    // The lead with its line break is 33 characters long, so more than 40 means that a reason of
    // at least 8 characters follows it.
    EXPECT_GT(dialogs->errors_shown[0].size(), 40);
    EXPECT_EQ(studio->document().rgb_colors(), palette);
    EXPECT_EQ(studio->document().filepath(), some_photo());
    EXPECT_EQ(studio->window().image_label()->text(), "some_photo.png");
    EXPECT_EQ(status(), shown_status);
    EXPECT_EQ(studio->window().preview_label()->pixmap().cacheKey(), preview_key);
}

TEST_F(StudioActions, EachDrawingStartsFromAnEmptySurface)
{
    choose(some_photo());
    studio->settings().autosave_var.set(false);
    studio->create_art();
    EXPECT_EQ(status(), "Dot Art valmis.");
    EXPECT_EQ(shapes_of<DotShape>(drawing()).size(), 100u);

    studio->create_art();
    // Counts the whole list, whatever the kind of shape: anything kept from the first drawing
    // would push it above 100.
    EXPECT_EQ(drawing().size(), 100u);  // the second starts from an empty surface
    EXPECT_TRUE(dialogs->errors_shown.isEmpty());
}

TEST_F(StudioActions, EachStyleKeepsItsOwnParameter)
{
    choose(some_photo());
    StudioSettings& settings = studio->settings();
    settings.autosave_var.set(false);
    // Differs from the default of 100, so a parameter lost on the way to Circle Art and back would
    // show in the number of dots.
    settings.dot_var.set("400");
    settings.art_var.set("Circle Art");
    settings.circle_var.set("5");
    settings.art_var.set("Dot Art");
    studio->create_art();
    EXPECT_EQ(shapes_of<DotShape>(drawing()).size(), 400u);

    settings.art_var.set("Circle Art");
    studio->create_art();
    // 5 groups of 18 circles. The 5 was set before the detour through Dot Art and has to survive
    // it.
    EXPECT_EQ(shapes_of<CircleShape>(drawing()).size(), 90u);
}

// A style, its parameter, and how many shapes of its kind "Luo Art" draws.
struct StyleCase {
    const char* style;
    const char* parameter;
    // A function pointer, so that each row can bring the kind of shape it counts while the test
    // body stays free of cases.
    std::size_t (*count)(const DisplayList& drawing);
    std::size_t shapes;
};

// Gives shapes_of() the plain signature that StyleCase::count holds; a row picks its kind by
// naming an instance such as count_of<DotShape>.
template <typename ShapeKind>
std::size_t count_of(const DisplayList& drawing)
{
    return shapes_of<ShapeKind>(drawing).size();
}

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StyleCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const StyleCase& style_case, std::ostream* out)
{
    *out << style_case.style << ' ' << style_case.parameter;
}

class StyleDrawing : public testing::StudioFixture,
                     public ::testing::WithParamInterface<StyleCase> {};

TEST_P(StyleDrawing, DrawsTheStyleWithItsParameter)
{
    choose(some_photo());
    StudioSettings& settings = studio->settings();
    settings.autosave_var.set(false);
    settings.art_var.set(GetParam().style);
    // parameter_var() picks the setting that belongs to the style, so the body needs no branch per
    // style. The row's style must be in the style table, because the result of find_style() is
    // dereferenced.
    settings.parameter_var(*find_style(GetParam().style)).set(GetParam().parameter);
    studio->create_art();
    EXPECT_EQ(status(), QString(GetParam().style) + " valmis.");
    EXPECT_EQ(GetParam().count(drawing()), GetParam().shapes);
}

// Dot Art draws as many dots as its parameter says. Circle Art draws 18 circles per group, so 14
// gives 252, and the walk at A4 gives 42 * 900 = 37800 lines.
INSTANTIATE_TEST_SUITE_P(
    Styles, StyleDrawing,
    ::testing::Values(StyleCase{"Dot Art", "100", count_of<DotShape>, 100},
                      StyleCase{"Dot Art", "400", count_of<DotShape>, 400},
                      StyleCase{"Circle Art", "5", count_of<CircleShape>, 90},
                      StyleCase{"Circle Art", "14", count_of<CircleShape>, 14 * 18},
                      StyleCase{"Random Walk Art", "A4", count_of<LineShape>, 42 * 900}),
    [](const auto& info) {
        // Test names may not contain spaces: "Dot Art" with "100" becomes DotArt_100. The
        // parameter is part of the name because styles repeat and googletest refuses duplicate
        // names.
        std::string name = std::string(info.param.style) + "_" + info.param.parameter;
        std::erase(name, ' ');
        return name;
    });

// A style for the test below: `count` dots in a row.
void draw_dots_in_a_row(TurtleScreen& screen, const Palette& palette, std::string_view count)
{
    Turtle turtle(screen);
    // Moves with the pen up draw no lines, so the dots are the only shapes.
    turtle.pen_up();
    // The count arrives as a string_view, which std::stoi() does not take, hence the std::string.
    for (int dot = 0; dot < std::stoi(std::string(count)); ++dot) {
        // Dot 0 sits at x = -400 and, with a count of 6, the last one at -400 + 80 * 5 = 0.
        turtle.go_to(-400 + 80 * dot, 0);
        turtle.dot(40, palette.front());
    }
    screen.update();
}

// The choices offered for the new style's parameter: "3" is its default, "6" is what the test
// picks.
constexpr std::array<std::string_view, 2> DOTS_IN_A_ROW{"3", "6"};

// One more row in the style table and nothing else: the style choice lists
// it, the panel shows its parameter, the settings keep it, "Luo Art" draws
// it and its recipe names it and reads back.
TEST(NewStyle, NeedsOnlyItsRow)
{
    // The existing rows come first, so the new one gets index 3 and the others keep their places
    // in the style choice.
    std::vector<ArtStyle> table(art_styles().begin(), art_styles().end());
    table.push_back({"Row Art", "Pisteitä rivissä", DOTS_IN_A_ROW, "3", draw_dots_in_a_row});
    // Declared before the Studio, so it is in place when the window fills its style choice and, as
    // locals are destroyed in reverse order, outlives the Studio.
    const StyleTableForTests with_row_art(table);
    auto scripted = std::make_unique<testing::ScriptedDialogs>();
    // Queued before the move, after which `scripted` is null and the studio owns the dialogs.
    scripted->paths_to_choose << some_photo();
    Studio studio(std::move(scripted));
    StudioWindow& window = studio.window();

    ASSERT_EQ(window.style_choice()->count(), 4);
    EXPECT_EQ(window.style_choice()->itemText(3), "Row Art");
    studio.settings().art_var.set("Row Art");
    // Looked up only now, because a change of style replaces the panel's box.
    auto* choice = window.parameter_row()->findChild<QComboBox*>();
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->currentText(), "3");
    // Qt emits textActivated for a user's choice but not for setCurrentText(), so the test emits
    // it itself.
    Q_EMIT choice->textActivated("6");  // the user picks 6
    EXPECT_EQ(studio.settings().parameter_var(table.back()).get(), "6");
    // The other styles keep theirs: the new one has a setting of its own.
    EXPECT_EQ(studio.settings().dot_var.get(), "100");
    EXPECT_EQ(studio.settings().size_var.get(), "A3");
    EXPECT_EQ(studio.settings().circle_var.get(), "7");

    studio.palette_source().choose_image();
    studio.settings().autosave_var.set(false);
    studio.create_art();
    EXPECT_EQ(studio.settings().status_var.get(), "Row Art valmis.");
    EXPECT_EQ(shapes_of<DotShape>(studio.turtle_screen().display_list()).size(), 6u);
    ASSERT_TRUE(studio.document().recipe().has_value());
    // Goes through the JSON text and back, so writer and reader both have to cope with a style
    // name that only the extended table holds.
    const Recipe read_back = parse_recipe(recipe_json(*studio.document().recipe()));
    EXPECT_EQ(read_back.style, "Row Art");
    EXPECT_EQ(read_back.parameter, "6");
}

TEST_F(StudioActions, FailingGeneratorReportsInStatusAndBox)
{
    choose(some_photo());
    studio->settings().autosave_var.set(false);
    // A drawing that succeeds comes first, so the empty surface and the absent recipe below show
    // that the failure removed earlier ones.
    studio->create_art();
    studio->settings().dot_var.set("abc");
    studio->create_art();
    EXPECT_EQ(status(), "Piirtäminen epäonnistui.");
    ASSERT_EQ(dialogs->errors_shown.size(), 1);
    EXPECT_TRUE(dialogs->errors_shown[0].startsWith("Piirtäminen epäonnistui:\n"));
    EXPECT_TRUE(dialogs->errors_shown[0].contains("abc"));
    EXPECT_TRUE(drawing().empty());                         // the surface was still replaced
    EXPECT_FALSE(studio->document().recipe().has_value());  // nothing drawn, nothing to replay
}

TEST_F(StudioActions, QuitClosesTheWindow)
{
    // A window never shown would be invisible at the end even if quit_app() did nothing.
    studio->show();
    ASSERT_TRUE(studio->window().isVisible());
    studio->quit_app();
    EXPECT_FALSE(studio->window().isVisible());
    EXPECT_EQ(dialogs->close_questions, 0);
}

// A drawing left unsaved, the answer to the question asked when closing,
// and what the close then does.
struct CloseCase {
    std::string name;
    const char* dots;  // Dot Art's parameter: "abc" makes the drawing fail
    UnsavedPictureChoice answer;
    bool asks;
    bool closes;
    // Files in the export folder afterwards; saving one picture makes three.
    int files_saved;
};

class ClosingUnsaved : public testing::StudioFixture,
                       public ::testing::WithParamInterface<CloseCase> {
protected:
    // Some tests use this class through TEST_F and so have no parameter. The dots are therefore an
    // argument with a default, not read from GetParam() here.
    void draw_without_saving(const char* dots = "100")
    {
        studio->show();
        choose(some_photo());
        studio->settings().autosave_var.set(false);
        studio->settings().dot_var.set(dots);
        studio->create_art();
    }
};

TEST_P(ClosingUnsaved, DoesWhatTheAnswerSays)
{
    draw_without_saving(GetParam().dots);
    dialogs->errors_shown.clear();  // a failed drawing's
    // Queued even for the row that must not ask, so a wrongly asked question would save or report
    // something besides raising the count.
    dialogs->close_answers << GetParam().answer;
    studio->quit_app();
    EXPECT_EQ(dialogs->close_questions, GetParam().asks ? 1 : 0);
    EXPECT_EQ(studio->window().isVisible(), !GetParam().closes);
    EXPECT_EQ(home.exported_files().size(), GetParam().files_saved);
    EXPECT_TRUE(dialogs->errors_shown.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ClosingUnsaved,
    ::testing::Values(CloseCase{"save and close", "100", UnsavedPictureChoice::SAVE_AND_CLOSE, true,
                                true, 3},
                      CloseCase{"close without saving", "100",
                                UnsavedPictureChoice::CLOSE_WITHOUT_SAVING, true, true, 0},
                      CloseCase{"cancel", "100", UnsavedPictureChoice::CANCEL, true, false, 0},
                      // A failed drawing leaves no picture to save: the window closes
                      // without offering to save the surface it left.
                      CloseCase{"after a failed drawing", "abc",
                                UnsavedPictureChoice::SAVE_AND_CLOSE, false, true, 0}),
    testing::CaseName());

// "Sulje" is never disabled; pressed during a drawing (here as the
// accessibility bus presses it), it reaches the studio while still busy.
TEST_F(ClosingUnsaved, IsRefusedWhileBusy)
{
    draw_without_saving();
    // An answer that would close the window: had the question been asked, the window would not
    // stay visible, as it would with the default, cancel.
    dialogs->close_answers << UnsavedPictureChoice::CLOSE_WITHOUT_SAVING;
    // A queued call only posts the click, so it runs when the drawing lets events through, not on
    // this line.
    QMetaObject::invokeMethod(studio->window().close_button(), "click", Qt::QueuedConnection);
    studio->create_art();
    // Delivers the click if the drawing did not. The studio would be idle by then and would ask,
    // so the checks below also prove that the click arrived during the drawing.
    QCoreApplication::processEvents();
    EXPECT_TRUE(studio->window().isVisible());
    EXPECT_EQ(dialogs->close_questions, 0);
    EXPECT_EQ(status(), "Dot Art valmis.");
}

TEST_F(ClosingUnsaved, FailedSaveIsReportedAndKeepsTheWindowOpen)
{
    draw_without_saving();
    // A plain file now has the export folder's name, so the folder cannot be created and saving
    // fails.
    testing::write_file(home.exports(), "not a folder");
    dialogs->close_answers << UnsavedPictureChoice::SAVE_AND_CLOSE;
    studio->quit_app();
    EXPECT_TRUE(studio->window().isVisible());
    ASSERT_EQ(dialogs->errors_shown.size(), 1);
    EXPECT_TRUE(dialogs->errors_shown[0].startsWith("Tallennus epäonnistui:\n"));
}

TEST_F(ClosingUnsaved, SavedPicturesCloseWithoutAsking)
{
    draw_without_saving();
    ASSERT_TRUE(studio->canvas_export().save_current_art());  // "Tallenna Uudelleen"
    studio->quit_app();
    EXPECT_FALSE(studio->window().isVisible());

    // The studio outlives its closed window and is used again: the new drawing would bring the
    // question back unless automatic saving counts as saved.
    studio->settings().autosave_var.set(true);
    studio->show();
    studio->create_art();      // saved automatically
    studio->window().close();  // the title bar's button
    EXPECT_FALSE(studio->window().isVisible());
    EXPECT_EQ(dialogs->close_questions, 0);
}

TEST_F(ClosingUnsaved, TheTitleBarsButtonAsksToo)
{
    draw_without_saving();
    // QWidget::close() sends the window a close event, as the title bar's button does, so the
    // question must not depend on quit_app().
    studio->window().close();
    EXPECT_EQ(dialogs->close_questions, 1);
    EXPECT_TRUE(studio->window().isVisible());  // no answer scripted: cancelled
}

}  // namespace
}  // namespace quillory
