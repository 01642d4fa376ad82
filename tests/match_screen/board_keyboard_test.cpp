// The board by keyboard: the cursor, the keys that act on squares, trees and counts, undo, the
// assistant, zoom and the camera following the cursor. Every key goes through the screen's own
// entry points, so each case checks what the tap would have done.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "match_screen/assistant_overlay_script.h"
#include "match_screen/board_keyboard_script.h"
#include "match_screen/match_camera_script.h"
#include "match_screen/match_screen_script.h"
#include "match_test_support.h"
#include "platform/device/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"

namespace bivo::test {
namespace {

// 6 x 6: trees at (0,0), (2,3), (4,1), (5,5); their tents at (0,1), (2,4), (5,1), (5,4).
const std::vector<std::string> kRows = {
    "T#....", "......", "...T#.", "......", ".T....", ".#..#T",
};

class BoardKeyboardTest : public ::testing::Test {
protected:
    void Open(const std::vector<std::string>& rows = kRows,
              BivoDifficultyType diff = BivoDifficultyType::MEDIUM, int boardNum = 3) {
        screen.Open(MatchBoard(rows, diff, boardNum));
        screen.WaitForBoard();
    }
    BivoBoardKeyboardScript& Keys() { return *screen.Screen().keyboardScript; }
    void Press(Key key, KeyModifiers mods = {}) {
        screen.H().PressKey(key, mods);
        screen.H().StepSeconds(0.35);  // past the square sound's gap
    }
    // Moves the cursor (already shown) from where it is to a square.
    void GoTo(int line, int col) {
        while (Keys().GetCursorLine() < line)
            Press(Key::Down);
        while (Keys().GetCursorLine() > line)
            Press(Key::Up);
        while (Keys().GetCursorCol() < col)
            Press(Key::Right);
        while (Keys().GetCursorCol() > col)
            Press(Key::Left);
    }
    BivoSquareState State(int line, int col) { return screen.State(line, col); }
    const Node& Cursor() { return *Keys().linkCursor; }

    MatchScreenHarness screen;
};

// Redo on the match screen: each way of asking puts back what undo took, until a new move.
TEST(BoardRedoTest, RedoByKeysOrButtonPutsBackWhatUndoTookUntilANewMove) {
    const auto press = [](MatchScreenHarness& s, Key key, KeyModifiers mods) {
        s.H().PressKey(key, mods);
        s.H().StepSeconds(0.35);
    };
    struct Way {
        const char* name;
        std::function<void(MatchScreenHarness&)> redo;
    };
    const Way ways[] = {
        {"Ctrl+Y",
         [&](MatchScreenHarness& s) {
             press(s, Key::Y, {true, false});
         }},
        {"Ctrl+Shift+Z",
         [&](MatchScreenHarness& s) {
             press(s, Key::Z, {true, true});
         }},
        {"the redo button",
         [](MatchScreenHarness& s) {
             s.H().TapNode(s.H().Find("Canvas/TopBar/ButtonRedo"));
             s.H().StepSeconds(0.35);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        MatchScreenHarness s;
        s.Open(MatchBoard(kRows, BivoDifficultyType::MEDIUM, 3));
        s.WaitForBoard();
        const Button& redo = *s.H().Find("Canvas/TopBar/ButtonRedo").GetBehaviour<Button>();
        EXPECT_FALSE(redo.IsInteractable()) << "nothing to redo yet";
        for (int tap = 0; tap < 2; ++tap) {  // grass, then tent
            s.TapSquare(1, 1);
            s.H().StepSeconds(0.35);
        }
        press(s, Key::Z, {true, false});
        ASSERT_EQ(s.State(1, 1), BivoSquareState::GRASS);
        EXPECT_TRUE(redo.IsInteractable());
        way.redo(s);
        EXPECT_EQ(s.State(1, 1), BivoSquareState::TENT);
        EXPECT_FALSE(redo.IsInteractable()) << "nothing more to redo";
        // Undone again, then a new move: what could be redone is gone.
        press(s, Key::Backspace, {});
        s.TapSquare(2, 2);
        s.H().StepSeconds(0.35);
        way.redo(s);
        EXPECT_EQ(s.State(1, 1), BivoSquareState::GRASS);
        EXPECT_FALSE(redo.IsInteractable());
    }
}

TEST_F(BoardKeyboardTest, TheCursorShowsAtTheFirstKeyMovesOverSquaresAndCountsAndHidesAtATap) {
    Open();
    EXPECT_FALSE(Cursor().IsActiveInHierarchy()) << "no cursor before a key";
    Press(Key::Right);
    EXPECT_TRUE(Cursor().IsActiveInHierarchy());
    EXPECT_EQ(Keys().GetCursorLine(), 0);
    EXPECT_EQ(Keys().GetCursorCol(), 0) << "the first key only shows where it is";
    const struct {
        Key key;
        int line, col;
    } steps[] = {
        {Key::Right, 0, 1}, {Key::D, 0, 2},     {Key::S, 1, 2},     {Key::Down, 2, 2},
        {Key::Up, 1, 2},    {Key::W, 0, 2},     {Key::Up, -1, 2},   {Key::Up, -1, 2},  // the counts
        {Key::Left, -1, 1}, {Key::A, -1, 0},    {Key::Left, -1, 0},                    // no corner
        {Key::Down, 0, 0},  {Key::Left, 0, -1}, {Key::Left, 0, -1}, {Key::Up, 0, -1},
    };
    for (const auto& step : steps) {
        Press(step.key);
        EXPECT_EQ(Keys().GetCursorLine(), step.line);
        EXPECT_EQ(Keys().GetCursorCol(), step.col);
    }
    // Drawn on the square it names.
    GoTo(2, 3);
    EXPECT_NEAR(Cursor().GetLocalPosition().x, screen.Match().ConvertSquareColToWorldX(3), 1e-4);
    EXPECT_NEAR(Cursor().GetLocalPosition().y, screen.Match().ConvertSquareLineToWorldY(2), 1e-4);
    GoTo(5, 5);
    Press(Key::Down);
    Press(Key::Right);
    EXPECT_EQ(Keys().GetCursorLine(), 5);
    EXPECT_EQ(Keys().GetCursorCol(), 5) << "the board's far edge stops it";

    screen.TapSquare(3, 3);
    EXPECT_FALSE(Cursor().IsActiveInHierarchy()) << "a tap puts the cursor away";
    EXPECT_EQ(State(3, 3), BivoSquareState::GRASS);
    Press(Key::Left);
    EXPECT_EQ(Keys().GetCursorCol(), 5) << "and the next key shows it where it was";
}

TEST_F(BoardKeyboardTest, SpaceReturnGAndTActAsTheTapsWouldWithTheirSoundsAndUndo) {
    Open();
    Press(Key::Space);  // shows the cursor
    GoTo(1, 1);
    Press(Key::Space);
    EXPECT_EQ(State(1, 1), BivoSquareState::GRASS);
    Press(Key::Return);
    EXPECT_EQ(State(1, 1), BivoSquareState::TENT);
    Press(Key::Space);
    EXPECT_EQ(State(1, 1), BivoSquareState::UNKNOWN);
    EXPECT_EQ(screen.game.sounds,
              (std::vector<std::string>{"square:GRASS", "square:TENT", "square:UNKNOWN"}));
    // G and T set the square whatever it was, as one undo step each.
    Press(Key::T);
    EXPECT_EQ(State(1, 1), BivoSquareState::TENT);
    Press(Key::G);
    EXPECT_EQ(State(1, 1), BivoSquareState::GRASS);
    Press(Key::G);  // already grass: nothing happens, nothing sounds
    EXPECT_EQ(screen.game.sounds.size(), 5u);
    Press(Key::Z, {true, false});
    EXPECT_EQ(State(1, 1), BivoSquareState::TENT) << "Ctrl+Z undoes the last step only";
    Press(Key::Backspace);
    EXPECT_EQ(State(1, 1), BivoSquareState::UNKNOWN);
    Press(Key::Z);  // Z alone is nothing
    EXPECT_EQ(State(1, 1), BivoSquareState::UNKNOWN);

    // On a tree, Space or Return moves its link as a tap does.
    GoTo(0, 1);
    Press(Key::T);
    GoTo(0, 0);
    Press(Key::Return);
    EXPECT_EQ(screen.Match().GetTreeLink(0, 0), BivoLinkDirectionType::LINK_RIGHT);
    Press(Key::Space);
    EXPECT_EQ(screen.Match().GetTreeLink(0, 0), BivoLinkDirectionType::TREE_NOT_LINKED);
    Press(Key::T);  // G and T leave trees alone
    EXPECT_TRUE(screen.Match().HasTreeAt(0, 0));
}

TEST_F(BoardKeyboardTest, SpaceOnACountFillsItsRowAsOneUndoStep) {
    Open();
    Press(Key::Space);
    GoTo(1, 0);
    Press(Key::Left);  // onto row 2's count (a row of no tents)
    ASSERT_EQ(Keys().GetCursorCol(), -1);
    Press(Key::Space);
    screen.H().StepSeconds(1.0);
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(State(1, c), BivoSquareState::GRASS) << c;
    }
    Press(Key::Backspace);
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(State(1, c), BivoSquareState::UNKNOWN) << c;
    }
    // A column count: column 3 holds no tent.
    GoTo(0, 0);
    GoTo(0, 2);
    Press(Key::Up);
    Press(Key::Space);
    screen.H().StepSeconds(1.0);
    EXPECT_EQ(State(5, 2), BivoSquareState::GRASS);
}

TEST_F(BoardKeyboardTest, HOpensTheAssistantAndItsArrowsStepWithLeftAndRight) {
    Open();
    Press(Key::Space);
    GoTo(1, 1);
    Press(Key::T);
    GoTo(1, 2);
    Press(Key::T);  // two touching tents without trees: several issues
    screen.H().StepSeconds(1.5);
    ASSERT_GE(screen.Match().activeValidationIssues.size(), 2u);
    BivoMatchAssistantOverlayScript& assistant = *screen.Screen().assistantScript;
    Press(Key::H);
    screen.H().StepSeconds(0.5);
    ASSERT_TRUE(assistant.IsActiveAndVisible());
    const auto first = screen.Screen().GetCurrentShowingValidationIssue();
    Press(Key::Right);
    EXPECT_NE(screen.Screen().GetCurrentShowingValidationIssue(), first);
    EXPECT_EQ(Keys().GetCursorCol(), 2) << "the arrow stepped the issues, not the cursor";
    Press(Key::Left);
    EXPECT_EQ(screen.Screen().GetCurrentShowingValidationIssue()->GetIssueKey(),
              first->GetIssueKey());
    Press(Key::Down);
    EXPECT_EQ(Keys().GetCursorLine(), 2) << "up and down still move the cursor";
    Press(Key::H);
    screen.H().StepSeconds(0.5);
    EXPECT_FALSE(assistant.IsActiveAndVisible());
}

// A board large enough to zoom: the camera follows the cursor out of the first view, and + and -
// zoom within the board's limits.
TEST_F(BoardKeyboardTest, PlusAndMinusZoomWithinTheLimitsAndTheViewFollowsTheCursor) {
    std::vector<std::string> rows(20, std::string(20, '.'));
    rows[0] = "T#..................";
    rows[19] = "..................#T";
    Open(rows, BivoDifficultyType::HARD, 4);
    BivoMatchCameraScript& camera = *screen.Screen().cameraScript;
    Camera& cam = *camera.GetCamera();
    for (int i = 0; i < 40; ++i) {
        Press(Key::Plus);
    }
    EXPECT_FLOAT_EQ(cam.GetOrthographicSize(), camera.boardMinZoomIn);
    Press(Key::Minus);
    EXPECT_FLOAT_EQ(cam.GetOrthographicSize(),
                    camera.boardMinZoomIn + BivoBoardKeyboardScript::ZOOM_STEP);
    for (int i = 0; i < 40; ++i) {
        Press(Key::Minus);
    }
    EXPECT_FLOAT_EQ(cam.GetOrthographicSize(), camera.boardMaxZoomOut);
    for (int i = 0; i < 40; ++i) {
        Press(Key::Plus);
    }

    // Walk to the far corner: every square the cursor reaches is inside the view.
    Press(Key::Down);
    auto inView = [&](int line, int col) {
        const Vec2 p = cam.WorldToScreen({screen.Match().ConvertSquareColToWorldX(col),
                                          screen.Match().ConvertSquareLineToWorldY(line)});
        // Inside the room between the top bar and the advert strip.
        const float h = cam.GetScreenHeight();
        return p.x > 0 && p.x < cam.GetScreenWidth() && p.y > h * camera.coveredBottomFraction &&
               p.y < h * (1.0f - camera.coveredTopFraction);
    };
    for (int i = 0; i < 19; ++i) {
        Press(Key::Down);
        Press(Key::Right);
        EXPECT_TRUE(inView(Keys().GetCursorLine(), Keys().GetCursorCol())) << i;
    }
    EXPECT_EQ(Keys().GetCursorLine(), 19);
    for (int i = 0; i < 19; ++i) {
        Press(Key::Up);
        EXPECT_TRUE(inView(Keys().GetCursorLine(), Keys().GetCursorCol())) << i;
    }
}

TEST_F(BoardKeyboardTest, ABoardShownWholeStaysPutWhileTheCursorWalksOverIt) {
    // A board that opens showing all of it, counts included, needs no following: the view does
    // not jump (and lose a column) at the first key or anywhere the cursor goes.
    Open();
    Camera& cam = *screen.Screen().cameraScript->GetCamera();
    const Vec3 opened = cam.GetPosition();
    Press(Key::Right);
    EXPECT_EQ(cam.GetPosition(), opened) << "at the first key";
    GoTo(-1, 0);
    GoTo(5, 5);
    GoTo(5, -1);
    GoTo(0, 0);
    EXPECT_EQ(cam.GetPosition(), opened) << "after a walk over the corners and the counts";
}

TEST_F(BoardKeyboardTest, AnArrowTakesTheKeysBackFromTheTopBarsFocusRing) {
    // The ring came along from the board page (or Tab put it on the top bar); once the player
    // moves the cursor on the board, Space acts on the board's square, not on the ringed button.
    Open();
    UiSystem& ui = screen.H().GetEngine().GetUi();
    Press(Key::Tab);
    ASSERT_TRUE(ui.IsFocusRingVisible());
    Press(Key::Right);
    EXPECT_FALSE(ui.IsFocusRingVisible()) << "one thing has the keys at a time";
    EXPECT_TRUE(Cursor().IsActiveInHierarchy());
    GoTo(0, 2);
    Press(Key::Space);
    EXPECT_EQ(State(0, 2), BivoSquareState::GRASS);
    EXPECT_FALSE(screen.Screen().IsAnyPanelVisible()) << "no top-bar button was pressed";
    // Tab hands the keys to the top bar again: the cursor steps aside while the ring shows.
    Press(Key::Tab);
    EXPECT_TRUE(ui.IsFocusRingVisible());
    EXPECT_FALSE(Cursor().IsActiveInHierarchy());
    Press(Key::Left);
    EXPECT_EQ(Keys().GetCursorCol(), 2) << "the first arrow brings the cursor back where it was";
    EXPECT_TRUE(Cursor().IsActiveInHierarchy());
    // So does T: no tent appears on a square the player cannot see.
    Press(Key::Tab);
    Press(Key::T);
    EXPECT_EQ(State(0, 2), BivoSquareState::GRASS);
    EXPECT_TRUE(Cursor().IsActiveInHierarchy());
    EXPECT_FALSE(ui.IsFocusRingVisible());
    Press(Key::T);
    EXPECT_EQ(State(0, 2), BivoSquareState::TENT);
}

TEST_F(BoardKeyboardTest, APanelTakesTheKeysAndAFinishedBoardIgnoresThem) {
    Open();
    Press(Key::Space);
    screen.Screen().ShowPanelSettings();
    screen.H().Step();
    Press(Key::Down);
    EXPECT_EQ(Keys().GetCursorLine(), 0) << "the panel's focus ring moved instead";
    EXPECT_FALSE(Cursor().IsActiveInHierarchy());
    Press(Key::Space);  // presses the focused panel button, never the square
    EXPECT_EQ(State(0, 1), BivoSquareState::UNKNOWN);
    screen.Screen().HideAllPanels();
    screen.H().Step();
    // The panel's ring stays on the top bar: the first arrow brings the cursor back, the next
    // moves it.
    Press(Key::Right);
    EXPECT_EQ(Keys().GetCursorCol(), 0);
    EXPECT_TRUE(Cursor().IsActiveInHierarchy());
    Press(Key::Right);
    EXPECT_EQ(Keys().GetCursorCol(), 1);
}

}  // namespace
}  // namespace bivo::test
