/*
 * Drives a PictureHistory with short scripts, one letter for each operation, and checks which
 * picture is shown and where a step would lead. Recipes carry their number as position, so a test
 * can tell which picture stands at an index. This matters once the history is full: dropping the
 * oldest moves the others down by one, and index and number no longer agree.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>

#include "picture_history.h"
#include "test_support.h"

namespace quillory {
namespace {

// The recipe of the `number`th picture added (counting from 0), told apart
// by its position.
Recipe picture(std::size_t number)
{
    Recipe recipe;
    recipe.style = "Dot Art";
    recipe.parameter = "100";
    // The sole field that varies; without it all the recipes would be equal and the order checks
    // would pass for any order.
    recipe.position = number;
    recipe.palette = {{1, 2, 3}};
    return recipe;
}

// Runs `script` on a fresh history: 'a' adds the next picture, '<' and '>'
// step back and forth where there is a step, 'x' shows no picture of it,
// 'p' appends the next picture without showing it.
PictureHistory history_after(const std::string& script)
{
    // previous() and next() only tell where a step would lead; show() takes it. At either end they
    // give nothing, so a '<' or '>' there changes nothing.
    PictureHistory history;
    std::size_t added = 0;
    for (const char operation : script) {
        if (operation == 'a') history.add(picture(added++));
        if (operation == 'x') history.show_none();
        if (operation == 'p') history.append(picture(added++));
        const std::optional<std::size_t> step = operation == '<'   ? history.previous()
                                                : operation == '>' ? history.next()
                                                                   : std::nullopt;
        if (step) history.show(*step);
    }
    return history;
}

// `shown`, `previous` and `next` are indices into the history after the script has run; nullopt
// means no picture shown, or no step that way.
struct StepCase {
    std::string name;
    std::string script;
    std::size_t size;
    std::optional<std::size_t> shown;
    std::optional<std::size_t> previous;
    std::optional<std::size_t> next;
};

void PrintTo(const StepCase& step_case, std::ostream* out)
{
    *out << step_case.name;
}

class HistorySteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(HistorySteps, EndAsScriptedAndKeepEveryPictureInOrder)
{
    const PictureHistory history = history_after(GetParam().script);
    ASSERT_EQ(history.size(), GetParam().size);
    for (std::size_t index = 0; index < history.size(); ++index) {
        EXPECT_EQ(history.recipe(index), picture(index)) << index;
    }
    EXPECT_EQ(history.shown(), GetParam().shown);
    EXPECT_EQ(history.previous(), GetParam().previous);
    EXPECT_EQ(history.next(), GetParam().next);
}

// With no picture shown, a step back leads to the newest, wherever the history stood before. In
// "aa<x" picture 0 was shown before the failure, yet previous() gives 1, and there is no step
// forth.
INSTANTIATE_TEST_SUITE_P(
    Scripts, HistorySteps,
    ::testing::Values(
        StepCase{"empty", "", 0, std::nullopt, std::nullopt, std::nullopt},
        StepCase{"one picture", "a", 1, 0, std::nullopt, std::nullopt},
        StepCase{"three, back twice, forward once", "aaa<<>", 3, 1, 0, 2},
        StepCase{"back past the first stays there", "aa<<<", 2, 0, std::nullopt, 1},
        StepCase{"forward past the last stays there", "aa>>", 2, 1, 0, std::nullopt},
        StepCase{"a picture added after stepping back goes at the end", "aaa<<a", 4, 3, 2,
                 std::nullopt},
        StepCase{"after a failed drawing a step back shows the newest", "aa<x", 2, std::nullopt, 1,
                 std::nullopt},
        StepCase{"after a failed drawing and a step back", "aax<", 2, 1, 0, std::nullopt},
        StepCase{"a picture appended leaves the shown one shown", "aa<p", 3, 0, std::nullopt, 1},
        StepCase{"a picture appended to none shown shows none", "axpp", 3, std::nullopt, 2,
                 std::nullopt}),
    testing::CaseName());

TEST(PictureHistory, TheDrawingPastCapacityDropsTheOldest)
{
    // One more than fits: picture 0 goes, so index 0 holds picture 1 and the last index, CAPACITY
    // - 1, holds picture CAPACITY.
    const PictureHistory history = history_after(std::string(PictureHistory::CAPACITY + 1, 'a'));
    ASSERT_EQ(history.size(), PictureHistory::CAPACITY);
    EXPECT_EQ(history.recipe(0), picture(1));
    EXPECT_EQ(history.recipe(PictureHistory::CAPACITY - 1), picture(PictureHistory::CAPACITY));
    EXPECT_EQ(history.shown(), PictureHistory::CAPACITY - 1);
}

TEST(PictureHistory, AppendingPastCapacityKeepsTheShownPictureUntilItGoes)
{
    const std::string appended(PictureHistory::CAPACITY - 1, 'p');
    // Two added and CAPACITY - 1 appended make one too many. Picture 0 is dropped, and the shown
    // index must move from 1 to 0 to stay with picture 1.
    const PictureHistory second_shown = history_after("aa<>" + appended);
    EXPECT_EQ(second_shown.recipe(second_shown.shown().value()), picture(1));

    // Here the picture dropped is the shown one itself. Nothing is shown afterwards, rather than
    // the picture that took its index, and a step back starts from the newest.
    const PictureHistory oldest_shown = history_after("a" + appended + "p");
    ASSERT_EQ(oldest_shown.size(), PictureHistory::CAPACITY);
    EXPECT_EQ(oldest_shown.recipe(0), picture(1));
    EXPECT_EQ(oldest_shown.shown(), std::nullopt);
    EXPECT_EQ(oldest_shown.previous(), PictureHistory::CAPACITY - 1);
}

TEST(PictureHistory, RemembersWhichPicturesWereSaved)
{
    PictureHistory history = history_after("aa<");
    // The script's step back shows index 0, so the mark belongs to the first picture and not to
    // the newest.
    history.mark_shown_saved();
    history.show_none();
    history.mark_shown_saved();  // a failed drawing is no picture of the history
    EXPECT_TRUE(history.saved(0));
    EXPECT_FALSE(history.saved(1));
}

}  // namespace
}  // namespace quillory
