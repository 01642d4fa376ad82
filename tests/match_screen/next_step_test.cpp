// The next step on the match screen: asked for from the assistant bar or with N, it shows its
// words and frames, "Do it" makes exactly its squares in one undo group, a step made by hand
// ends its highlight, a wrong mark is named by its row first, and HARD boards charge a coin; on a
// shipped MEDIUM board the steps, each shown and done in turn, solve the board.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../solver/solver_test_util.h"
#include "assistant_test_support.h"
#include "match_screen/header_square_script.h"
#include "match_screen/inner_square_script.h"
#include "match_screen/match_camera_script.h"
#include "match_screen/match_screen_script.h"
#include "match_screen/next_step_script.h"
#include "match_screen/panels_script.h"
#include "model/current_match.h"
#include "platform/scene/node.h"
#include "platform/ui/button.h"
#include "solver/deduction_finder.h"
#include "tutorial_actions_test_support.h"

namespace bivo::test {
namespace {

// Trees at (0,0), (2,3) and (4,1); the answer's tents at (0,1), (2,2) and (4,0). Row 2 and
// columns 4 and 5 (indexes 1, 3 and 4) need no tents.
const std::vector<std::string> kBoard5 = {
    "T#...", ".....", "..#T.", ".....", "#T...",
};

std::string TextOf(const Node* node) {
    return node != nullptr && node->GetText() != nullptr ? node->GetText()->text : "<none>";
}
bool Shown(const Node* node) {
    return node != nullptr && node->IsActiveInHierarchy();
}
bool Shown(const Button* button) {
    return button != nullptr && button->GetNode().IsActiveInHierarchy();
}

class NextStepTest : public ::testing::Test {
protected:
    void OpenBoard(BivoDifficultyType diff = BivoDifficultyType::MEDIUM) {
        s.OpenWithAssistant(MatchBoard(kBoard5, diff, 3));
        s.WaitForBoard();
    }
    BivoMatchAssistantOverlayScript& A() { return s.Assistant(); }
    BivoNextStepScript& Step() { return *s.Screen().nextStepScript; }
    // Opens the bar (no issue: its no-issues face) and taps "Next step".
    void AskFromTheBar() {
        if (!A().IsActiveAndVisible()) {
            s.H().TapNode(A().linkTopBarButtonAssistant->GetNode());
            s.H().Step();
        }
        ASSERT_TRUE(Shown(A().linkButtonNextStep));
        s.H().TapNode(A().linkButtonNextStep->GetNode());
        s.H().Step();
    }
    // The second board of the shipped MEDIUM list (8 x 8), as the game opens it.
    void OpenShippedMediumBoard() {
        const std::vector<std::string> lines = ReadShippedList("boards_medium.txt");
        ASSERT_GE(lines.size(), 2u);
        shipped = BivoStaticBoardRaw::BuildFromTextLine(lines[1], true);
        ASSERT_EQ(shipped->diffType, BivoDifficultyType::MEDIUM);
        s.OpenWithAssistant(shipped);
        s.WaitForBoard();
    }
    std::vector<BivoSquareState> Marking() {
        std::vector<BivoSquareState> states;
        for (int l = 0; l < s.Match().numLines; ++l) {
            for (int c = 0; c < s.Match().numCols; ++c) {
                states.push_back(s.State(l, c));
            }
        }
        return states;
    }
    std::size_t PremiseFrames() {
        std::size_t frames = 0;
        if (Node* root = Step().linkMarkersRoot) {
            for (std::size_t i = 0; i < root->GetChildCount(); ++i) {
                frames += root->GetChild(i).IsDestroyed() ? 0 : 1;
            }
        }
        return frames;
    }
    AssistantHarness s;
    std::shared_ptr<BivoStaticBoardRaw> shipped;
};

TEST_F(NextStepTest, ShowsTheWordsAndDoItMakesExactlyItsSquaresInOneUndoGroup) {
    OpenBoard();
    AskFromTheBar();
    ASSERT_TRUE(Step().IsShowingStep());
    ASSERT_TRUE(Step().GetShownStep().has_value());
    // Columns come first: the fourth needs no tents.
    EXPECT_EQ(TextOf(A().linkRightBlocksNextStepBody),
              "Column 4 needs no tents: all its free squares are grass.");
    EXPECT_EQ(TextOf(A().linkTitleText), "Next step");
    EXPECT_TRUE(Shown(A().linkRightBlocksNextStep));
    EXPECT_FALSE(Shown(A().linkRightBlocksNoIssues));
    EXPECT_TRUE(Shown(A().linkButtonDoIt));
    EXPECT_EQ(s.game.coins, 8) << "MEDIUM: free";

    const std::vector<BivoSquareState> before = Marking();
    const int group = s.Match().GetCurrentUndoGroupIndex();
    const auto decided = Step().GetShownStep()->decided;
    ASSERT_EQ(decided.size(), 4u);
    s.H().TapNode(A().linkButtonDoIt->GetNode());
    s.H().Step();
    const std::vector<BivoSquareState> after = Marking();
    for (int l = 0; l < 5; ++l) {
        for (int c = 0; c < 5; ++c) {
            const auto i = static_cast<std::size_t>(l * 5 + c);
            const bool isDecided = c == 3 && l != 2;  // (2,3) is a tree
            EXPECT_EQ(after[i], isDecided ? BivoSquareState::GRASS : before[i]) << l << "," << c;
        }
    }
    EXPECT_EQ(s.Match().GetCurrentUndoGroupIndex(), group + 1) << "one undo group";
    EXPECT_FALSE(Step().IsShowingStep()) << "made: the highlight ends";
    EXPECT_TRUE(Shown(A().linkButtonNextStep));
    // One undo takes the whole step back.
    s.Screen().HandleClickTopBarUndo();
    s.H().Step();
    EXPECT_EQ(Marking(), before);
}

// A real MEDIUM board, step after step to its end: each step is the finder's own for the marks
// on the board, its words are in the bar, its premise squares are framed, its counts flash, its
// squares pulse, and "Do it" changes exactly those squares in one undo group.
TEST_F(NextStepTest, OnAShippedMediumBoardEveryStepIsShownAndDoneUntilTheBoardIsSolved) {
    OpenShippedMediumBoard();
    const int cols = s.Match().numCols;
    int steps = 0;
    while (!s.Match().hasFinished) {
        ASSERT_LT(++steps, s.Match().numLines * cols) << "one square at least per step";
        SCOPED_TRACE("step " + std::to_string(steps));
        ASSERT_TRUE(s.Match().activeValidationIssues.empty());
        const auto expected =
            BivoDeductionFinder::BuildNextStep(*shipped, s.Match().squareStateMatrix, false);
        ASSERT_TRUE(expected.has_value());
        std::vector<int> flashesBefore;
        for (const BivoDeductionLineCount& line : expected->premiseLines) {
            const auto& headers = line.isLine ? s.Screen().GetHeaderLinesSquares()
                                              : s.Screen().GetHeaderColsSquares();
            flashesBefore.push_back(
                headers.at(static_cast<std::size_t>(line.index))->totalStartCount);
        }
        AskFromTheBar();
        s.H().Step();  // the first pulse
        ASSERT_TRUE(Step().GetShownStep().has_value());
        const BivoDeductionData& shown = *Step().GetShownStep();
        EXPECT_EQ(shown.rule, expected->rule);
        EXPECT_EQ(shown.decided, expected->decided);
        ASSERT_FALSE(shown.decided.empty());
        // The words, the frames, the flashing counts and the pulsing squares.
        const std::string words = TextOf(A().linkRightBlocksNextStepBody);
        EXPECT_EQ(words, Step().GetShownText());
        EXPECT_FALSE(words.empty());
        EXPECT_EQ(words.find("NextStep"), std::string::npos) << "a key, not its words";
        EXPECT_EQ(words.find('{'), std::string::npos) << words;
        EXPECT_TRUE(Shown(A().linkRightBlocksNextStep));
        EXPECT_TRUE(Shown(A().linkButtonDoIt));
        EXPECT_EQ(PremiseFrames(), expected->premiseSquares.size());
        for (std::size_t i = 0; i < expected->premiseLines.size(); ++i) {
            const BivoDeductionLineCount& line = expected->premiseLines[i];
            const auto& headers = line.isLine ? s.Screen().GetHeaderLinesSquares()
                                              : s.Screen().GetHeaderColsSquares();
            EXPECT_GT(headers.at(static_cast<std::size_t>(line.index))->totalStartCount,
                      flashesBefore[i])
                << (line.isLine ? "row " : "column ") << line.index;
        }
        for (const BivoDecidedSquare& d : shown.decided) {
            EXPECT_GE(
                s.Screen().GetInnerSquareScript(d.square.line, d.square.col)->highlightSquareTime,
                0.0f)
                << "pulses: " << d.square.line << "," << d.square.col;
        }

        const std::vector<BivoSquareState> before = Marking();
        const int group = s.Match().GetCurrentUndoGroupIndex();
        std::vector<BivoSquareState> expectedAfter = before;
        for (const BivoDecidedSquare& d : shown.decided) {
            expectedAfter[static_cast<std::size_t>(d.square.line * cols + d.square.col)] = d.state;
        }
        s.H().TapNode(A().linkButtonDoIt->GetNode());
        s.H().Step();
        ASSERT_EQ(Marking(), expectedAfter);
        ASSERT_EQ(s.Match().GetCurrentUndoGroupIndex(), group + 1) << "one undo group";
        EXPECT_FALSE(Step().IsShowingStep());
        s.H().StepSeconds(1.0);  // validated
    }
    // Every square is decided and agrees with the stored answer.
    for (const std::int32_t k : *shipped->tentsAnswerIndexes) {
        EXPECT_EQ(s.State(k / cols, k % cols), BivoSquareState::TENT);
    }
}

// On the same board, grass on an answer's tent: the step names that mark's row and nothing else.
TEST_F(NextStepTest, AWrongMarkOnAShippedMediumBoardNamesItsRow) {
    OpenShippedMediumBoard();
    const std::int32_t k = shipped->tentsAnswerIndexes->at(shipped->tentsAnswerIndexes->size() / 2);
    const int line = k / s.Match().numCols;
    const int col = k % s.Match().numCols;
    s.TapSquare(line, col);
    s.H().StepSeconds(1.0);
    ASSERT_EQ(s.State(line, col), BivoSquareState::GRASS);
    ASSERT_TRUE(s.Match().activeValidationIssues.empty());
    AskFromTheBar();
    ASSERT_TRUE(Step().GetShownStep().has_value());
    EXPECT_EQ(Step().GetShownStep()->rule, BivoDeductionRuleType::WRONG_MARK_ROW);
    const std::string words = TextOf(A().linkRightBlocksNextStepBody);
    EXPECT_NE(words.find("row " + std::to_string(line + 1) + " "), std::string::npos) << words;
    EXPECT_EQ(words.find("column"), std::string::npos) << "the square stays hidden: " << words;
    EXPECT_FALSE(Shown(A().linkButtonDoIt));
    EXPECT_EQ(PremiseFrames(), 0u);
}

// On a shipped HARD board, larger than the view: a wrong mark's row in view leaves the view where
// the player looks (across, it would lead to the mark); its square, then a step's first square
// out of view, are brought into the free area.
TEST_F(NextStepTest, TheViewMovesOnlyAsFarAsTheStepNeeds) {
    const std::vector<std::string> lines = ReadShippedList("boards_hard.txt");
    ASSERT_GE(lines.size(), 3u);
    shipped = BivoStaticBoardRaw::BuildFromTextLine(lines[2], true);
    s.OpenWithAssistant(shipped);
    s.WaitForBoard();
    BivoMatchCameraScript& camera = *s.Screen().cameraScript;
    const auto inView = [&](SquarePos square) {
        const Rect free = camera.GetFreeWorldRect();
        const float x = s.Match().ConvertSquareColToWorldX(square.col);
        const float y = s.Match().ConvertSquareLineToWorldY(square.line);
        return x >= free.x && x <= free.XMax() && y >= free.y && y <= free.YMax();
    };
    // The answer's first tent in the view, taken for grass.
    std::optional<SquarePos> wrong;
    for (const std::int32_t k : *shipped->tentsAnswerIndexes) {
        const SquarePos square(k / shipped->cols, k % shipped->cols);
        if (inView(square) && (!wrong.has_value() || square.line < wrong->line)) {
            wrong = square;
        }
    }
    ASSERT_TRUE(wrong.has_value());
    s.TapSquare(wrong->line, wrong->col);
    s.H().StepSeconds(1.0);
    ASSERT_EQ(s.State(wrong->line, wrong->col), BivoSquareState::GRASS);
    s.H().TapNode(A().linkTopBarButtonAssistant->GetNode());
    s.H().StepSeconds(1.0);
    ASSERT_LT(camera.GetFreeWorldRect().width, static_cast<float>(shipped->cols))
        << "the board is wider than the view";
    const Rect before = camera.GetFreeWorldRect();
    AskFromTheBar();
    s.H().StepSeconds(1.0);
    ASSERT_EQ(Step().GetShownStep()->rule, BivoDeductionRuleType::WRONG_MARK_ROW);
    EXPECT_FLOAT_EQ(camera.GetFreeWorldRect().x, before.x) << "not led across to the mark";
    EXPECT_FLOAT_EQ(camera.GetFreeWorldRect().y, before.y) << "the row was in view";
    s.H().PressKey(Key::N);
    s.H().StepSeconds(1.0);
    ASSERT_EQ(Step().GetShownStep()->rule, BivoDeductionRuleType::WRONG_MARK_SQUARE);
    EXPECT_TRUE(inView(*wrong));
    s.H().TapNode(A().linkButtonDoIt->GetNode());
    s.H().StepSeconds(1.0);
    ASSERT_EQ(s.State(wrong->line, wrong->col), BivoSquareState::UNKNOWN);

    // The view taken to the board's far corner: the next step's first square comes into it.
    camera.CenterWorldPointInFreeArea({s.Match().ConvertSquareColToWorldX(shipped->cols - 1),
                                       s.Match().ConvertSquareLineToWorldY(shipped->lines - 1)},
                                      BivoZoomDragChangeSource::FROM_SYSTEM);
    s.H().StepSeconds(1.0);
    const auto next =
        BivoDeductionFinder::BuildNextStep(*shipped, s.Match().squareStateMatrix, false);
    ASSERT_TRUE(next.has_value());
    ASSERT_FALSE(inView(next->decided.front().square)) << "the step starts out of view";
    s.H().PressKey(Key::N);
    s.H().StepSeconds(1.0);
    ASSERT_TRUE(Step().GetShownStep().has_value());
    EXPECT_EQ(Step().GetShownStep()->decided, next->decided);
    EXPECT_TRUE(inView(next->decided.front().square));
}

TEST_F(NextStepTest, FramesItsPremisesAndEndsWhenMadeByHand) {
    OpenBoard();
    // The tent on (0,1) with the grass of columns 4 and 5 and row 2: the next step is the
    // grass around that tent, framed.
    s.TapSquare(0, 1);
    s.TapSquare(0, 1);
    for (int l = 0; l < 5; ++l) {
        s.TapSquare(l, 4);
        if (l != 2) {
            s.TapSquare(l, 3);
        }
    }
    for (int c = 1; c < 4; ++c) {
        if (s.State(1, c) == BivoSquareState::UNKNOWN) {
            s.TapSquare(1, c);
        }
    }
    if (s.State(1, 0) == BivoSquareState::UNKNOWN) {
        s.TapSquare(1, 0);
    }
    s.H().StepSeconds(1.0);
    ASSERT_TRUE(s.Match().activeValidationIssues.empty());
    AskFromTheBar();
    ASSERT_TRUE(Step().GetShownStep().has_value());
    ASSERT_EQ(Step().GetShownStep()->rule, BivoDeductionRuleType::GRASS_AROUND_TENT);
    EXPECT_EQ(TextOf(A().linkRightBlocksNextStepBody),
              "Tents never touch: the free squares around the tent in row 1, column 2 are grass.");
    EXPECT_EQ(PremiseFrames(), 1u);
    // The player makes it by hand: once every decided square is decided, the frame goes.
    const auto decided = Step().GetShownStep()->decided;
    for (std::size_t i = 0; i < decided.size(); ++i) {
        EXPECT_TRUE(Step().IsShowingStep()) << "still waiting at square " << i;
        s.TapSquare(decided[i].square.line, decided[i].square.col);
        s.H().Step();
    }
    EXPECT_FALSE(Step().IsShowingStep());
    s.H().Step();
    EXPECT_EQ(PremiseFrames(), 0u);
}

TEST_F(NextStepTest, AWrongMarkIsNamedByItsRowThenByItsSquare) {
    OpenBoard();
    // Grass on (2,2), where the answer has a tent: no rule is broken, but the mark is wrong.
    s.TapSquare(2, 2);
    s.H().StepSeconds(1.0);
    ASSERT_TRUE(s.Match().activeValidationIssues.empty());
    AskFromTheBar();
    EXPECT_EQ(TextOf(A().linkRightBlocksNextStepBody),
              "A mark in row 3 does not match the solution. Ask for the next step again to see "
              "which one.");
    EXPECT_FALSE(Shown(A().linkButtonDoIt)) << "nothing to do yet";
    // Asked again (the key does as the button does): the square, which "Do it" takes back.
    s.H().PressKey(Key::N);
    s.H().Step();
    EXPECT_EQ(TextOf(A().linkRightBlocksNextStepBody),
              "The mark in row 3, column 3 does not match the solution: take it back to go on.");
    ASSERT_TRUE(Shown(A().linkButtonDoIt));
    EXPECT_EQ(PremiseFrames(), 1u);
    s.H().TapNode(A().linkButtonDoIt->GetNode());
    s.H().Step();
    EXPECT_EQ(s.State(2, 2), BivoSquareState::UNKNOWN);
}

// With a broken rule N shows the rule in the bar, and no step is worked out from it.
TEST_F(NextStepTest, WithABrokenRuleTheKeyOpensTheBarOnIt) {
    OpenBoard();
    s.PlaceTentAndValidate(0, 1);
    s.PlaceTentAndValidate(1, 1);  // the two tents touch
    ASSERT_FALSE(s.Match().activeValidationIssues.empty());
    ASSERT_FALSE(A().IsActiveAndVisible());
    s.H().PressKey(Key::N);
    s.H().Step();
    EXPECT_TRUE(A().IsActiveAndVisible());
    EXPECT_TRUE(A().IsShowingIssueInfo());
    EXPECT_FALSE(Step().IsShowingStep());
    EXPECT_FALSE(Shown(A().linkButtonNextStep));
    // Pressed again it leaves the bar open on the rule.
    s.H().PressKey(Key::N);
    s.H().Step();
    EXPECT_TRUE(A().IsActiveAndVisible());
    EXPECT_FALSE(Step().IsShowingStep());
}

TEST_F(NextStepTest, HardBoardsChargeOneCoinPerNewStep) {
    OpenBoard(BivoDifficultyType::HARD);
    s.H().TapNode(A().linkTopBarButtonAssistant->GetNode());
    s.H().Step();
    EXPECT_TRUE(Shown(A().linkNextStepPrice));
    EXPECT_EQ(TextOf(A().linkNextStepPriceText), "1");
    // No coins: the toast says so and no step is shown.
    s.game.coins = 0;
    AskFromTheBar();
    EXPECT_FALSE(Step().IsShowingStep());
    ASSERT_FALSE(s.Fake().toasts.empty());
    EXPECT_EQ(s.Fake().toasts.back(), "Not enough coins: you have 0, and a hint costs 1.");
    // Two coins: a step costs one, and the same step asked again costs nothing more.
    s.game.coins = 2;
    AskFromTheBar();
    EXPECT_TRUE(Step().IsShowingStep());
    EXPECT_EQ(s.game.coins, 1);
    s.H().PressKey(Key::N);
    s.H().Step();
    EXPECT_EQ(s.game.coins, 1);
}

TEST_F(NextStepTest, EasyBoardsShowNoPrice) {
    OpenBoard(BivoDifficultyType::EASY);
    s.H().TapNode(A().linkTopBarButtonAssistant->GetNode());
    s.H().Step();
    EXPECT_FALSE(Shown(A().linkNextStepPrice));
    s.game.coins = 0;
    AskFromTheBar();
    EXPECT_TRUE(Step().IsShowingStep());
}

// On the tutorial board a step's words stand alone in the bar: the tutorial's "your turn" line,
// which may ask for another step than the one shown, comes back when the step ends.
TEST(NextStepTutorialTest, TheStepsWordsStandAloneInTheTutorialsBar) {
    TutorialScreen t;
    BivoMatchAssistantOverlayScript& bar = *t.Screen().assistantScript;
    bar.SetServices(std::make_unique<FakeAssistantServices>(t.m.game));
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(t.StepUntil([&] { return t.IsPanelOpen(); })) << "panel " << i;
        t.m.H().StepSeconds(0.5);
        t.TapClose();
    }
    ASSERT_TRUE(t.StepUntil([&] { return !t.Text(bar.linkTutorialActionText).empty(); }));
    const std::string action = t.Text(bar.linkTutorialActionText);
    t.m.H().PressKey(Key::N);
    t.m.H().Step(2);
    BivoNextStepScript& step = *t.Screen().nextStepScript;
    ASSERT_TRUE(step.IsShowingStep());
    EXPECT_EQ(t.Text(bar.linkTutorialBodyText), step.GetShownText());
    EXPECT_EQ(t.Text(bar.linkTutorialActionText), "");
    step.EndStep();
    t.m.H().Step(2);
    EXPECT_EQ(t.Text(bar.linkTutorialActionText), action);
}

// The how-to-play panel leads to a page with one small board and one sentence per rule.
TEST_F(NextStepTest, TheHowToPlayPanelShowsHowTheHintsThink) {
    s.game.UseLanguage(BivoLanguageType::EN);
    OpenBoard();
    s.Screen().panelsScript->HandleClickSettingsShowControlsHelp();
    s.H().Step();
    Node* help = s.Screen().panelsScript->linkPanelHelp;
    ASSERT_TRUE(Shown(help));
    Node* button = help->FindChild("ButtonHintsHelp");
    ASSERT_NE(button, nullptr);
    s.H().TapNode(*button);
    s.H().Step();
    Node* page = s.Screen().panelsScript->linkPanelHintsHelp;
    ASSERT_TRUE(Shown(page));
    EXPECT_FALSE(Shown(help));
    const char* captions[] = {"HelpRuleGrassAroundTent",    "HelpRuleLineHasAllTents",
                              "HelpRuleNoTreeNeedsIt",      "HelpRuleRunsHoldExactly",
                              "HelpRulePairsTouchSides",    "HelpRuleTreeHasOnePlace",
                              "HelpRuleWouldTakeTwoTrees",  "HelpRuleWouldBlockDiagonalTree",
                              "HelpRuleWouldStarveNextLine"};
    for (const char* key : captions) {
        Node* row = page->FindChild(key);
        ASSERT_NE(row, nullptr) << key;
        EXPECT_GT(row->FindChild("Board")->GetChildCount(), 2u) << key;
        EXPECT_EQ(TextOf(row->FindChild("Caption")), *s.Fake().GetTranslatedText(key));
    }
    EXPECT_EQ(TextOf(page->FindChild("Title")), "How the hints think");
    s.H().TapNode(*page->FindChild("ButtonBack"));
    s.H().Step();
    EXPECT_TRUE(Shown(help));
    EXPECT_FALSE(Shown(page));
}

}  // namespace
}  // namespace bivo::test
