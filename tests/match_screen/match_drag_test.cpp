/*
 * Plays one-finger and two-finger gestures on a 5 x 5 board in the full match screen and checks
 * which of the possible meanings each gesture gets: opening squares, linking a tree with its tent,
 * moving the board, or nothing. The outcome depends on the difficulty, on what lies under the
 * finger at the start and on where it lifts. The fixture turns board positions into world points,
 * sends them as touches and steps the frames, after which the tests read the squares, links,
 * sounds and camera. Waits between gestures matter, since taps and drags are told apart over time.
 */
#include <gtest/gtest.h>

#include "input/match_touch_drag_handler.h"
#include "match_screen/header_square_script.h"
#include "match_screen/match_camera_script.h"
#include "match_screen/match_screen_script.h"
#include "match_test_support.h"
#include "platform/device/engine.h"

namespace bivo::test {
namespace {

// Counted from zero, trees stand at (0,0), (2,3) and (4,1). The tests lean on two facts: row 3 has
// no tree, so a drag can run along it, and (2,2) is a free square directly left of the tree at
// (2,3).
const std::vector<std::string> kBoard5 = {
    "T#...", ".....", "..#T.", ".....", "#T...",
};

class MatchDragTest : public ::testing::Test {
protected:
    // The difficulty is a parameter because it decides what a drag from grass does: nothing on
    // EASY, a pan on HARD.
    void Open(BivoDifficultyType diff) {
        screen.Open(MatchBoard(kBoard5, diff, 4));
        screen.WaitForBoard();
    }
    // Offsets are added to the centre of square (0,0), so fractions work: At(3, 2.5f) lies on the
    // border between columns 2 and 3 of row 3. The line is subtracted because world y grows
    // upwards while line numbers grow downwards.
    Vec2 At(float line, float col) {
        return {screen.Match().ConvertSquareColToWorldX(0) + col,
                screen.Match().ConvertSquareLineToWorldY(0) - line};
    }
    // The 0.6 s after the lift keeps this gesture apart from the next one and gives its effects
    // time to finish before the checks.
    void Drag(float fromLine, float fromCol, float toLine, float toCol, int frames = 6) {
        screen.H().DragWorld(At(fromLine, fromCol), At(toLine, toCol), frames);
        screen.H().StepSeconds(0.6);
    }
    // Taps step a square from unknown to grass to tent, so an untouched square takes two. Call it
    // only for a square that can hold a tent: on a tree the loop would not end.
    void MakeTent(int line, int col) {
        while (screen.State(line, col) != BivoSquareState::TENT) {
            screen.TapSquare(line, col);
            screen.H().StepSeconds(0.35);
        }
    }
    Vec3 CameraPos() { return screen.H().GetEngine().GetCamera().GetPosition(); }

    MatchScreenHarness screen;
};

TEST_F(MatchDragTest, ADragOverUnknownSquaresOpensThemAndOneUndoClosesThemAll) {
    Open(BivoDifficultyType::EASY);
    // Four squares are crossed, both ends included, so (3,4) must stay unknown.
    Drag(3, 0, 3, 3);
    for (int c = 0; c <= 3; ++c) {
        EXPECT_EQ(screen.State(3, c), BivoSquareState::GRASS) << c;
    }
    EXPECT_EQ(screen.State(3, 4), BivoSquareState::UNKNOWN);
    ASSERT_FALSE(screen.game.sounds.empty());
    EXPECT_EQ(screen.game.sounds.back(), "square:GRASS");
    // A single undo has to close all four squares, which holds only if the whole drag was recorded
    // as one undo group.
    screen.Screen().HandleClickTopBarUndo();
    screen.H().Step();
    for (int c = 0; c <= 3; ++c) {
        EXPECT_EQ(screen.State(3, c), BivoSquareState::UNKNOWN) << c;
    }
}

TEST_F(MatchDragTest, OnAnEasyBoardADragFromGrassDoesNothing) {
    Open(BivoDifficultyType::EASY);
    // One tap makes (3,0) grass. The kind of square under the finger at the start picks the
    // gesture: from an unknown square the same drag would open the row.
    screen.TapSquare(3, 0);
    screen.H().StepSeconds(0.4);
    const Vec3 before = CameraPos();
    Drag(3, 0, 3, 3);
    EXPECT_EQ(screen.State(3, 2), BivoSquareState::UNKNOWN);
    EXPECT_EQ(CameraPos(), before);
}

TEST_F(MatchDragTest, WherePanningIsAllowedADragFromGrassMovesTheBoardWithTheFinger) {
    Open(BivoDifficultyType::HARD);
    screen.TapSquare(3, 0);
    screen.H().StepSeconds(0.4);
    // Seen closer than whole: a board wholly in view stays where it is.
    screen.Screen().cameraScript->SetCameraZoomToValue(4.0f, BivoZoomDragChangeSource::FROM_SYSTEM);
    const Vec3 before = CameraPos();
    Drag(3, 0, 3, 2.5f);
    EXPECT_LT(CameraPos().x, before.x - 1.0f) << "the camera goes the other way";
    EXPECT_EQ(screen.State(3, 2), BivoSquareState::UNKNOWN);
    EXPECT_FALSE(screen.Screen().IsHeaderSeqNumShownForDrag()) << "cleared when it ends";
    // Comparing the number of sounds shows that the finished pan left nothing behind that swallows
    // the next tap.
    const auto taps = screen.game.sounds.size();
    screen.TapSquare(4, 4);
    EXPECT_EQ(screen.game.sounds.size(), taps + 1) << "a later tap works";
}

TEST_F(MatchDragTest, HoldingStillOnGrassThenMovingPansByTheWholeMovement) {
    Open(BivoDifficultyType::HARD);
    screen.TapSquare(3, 0);
    screen.H().StepSeconds(0.4);
    // Seen closer than whole: a board wholly in view stays where it is.
    screen.Screen().cameraScript->SetCameraZoomToValue(4.0f, BivoZoomDragChangeSource::FROM_SYSTEM);
    const Vec3 before = CameraPos();
    HeadlessHarness& h = screen.H();
    const Vec2 from = h.WorldToScreen(At(3, 0));
    h.TouchDown(from);
    h.Step();
    // A move to the same point followed by 0.6 s of stillness makes this a long hold before any
    // movement.
    h.TouchMove(from);
    h.StepSeconds(0.6);
    // Converted before the camera moves, so the finger travels exactly half a square in world
    // units. The camera must then shift by the full 0.5, with no part lost to a threshold for
    // starting the drag.
    const Vec2 to = h.WorldToScreen(At(3, 0.5f));
    h.TouchMove(to);
    h.Step();
    EXPECT_NEAR(CameraPos().x, before.x - 0.5f, 0.01f);
    h.TouchUp(to);
    h.Step();
}

TEST_F(MatchDragTest, DragsBetweenATreeAndItsTentLinkThemAndAgainUnlink) {
    Open(BivoDifficultyType::MEDIUM);
    MakeTent(2, 2);
    Drag(2, 3, 2, 2);  // from the tree to the tent on its left
    // The link is kept on the tree and named by the direction from tree to tent. The drag from the
    // tent further down therefore gives LINK_LEFT too, although that finger moves right.
    EXPECT_EQ(screen.Match().GetTreeLink(2, 3), BivoLinkDirectionType::LINK_LEFT);
    EXPECT_EQ(screen.game.sounds.back(), "link");
    Drag(2, 3, 2, 2);  // the same link again: removed
    EXPECT_EQ(screen.Match().GetTreeLink(2, 3), BivoLinkDirectionType::TREE_NOT_LINKED);
    Drag(2, 2, 2, 3);  // from the tent to the tree
    EXPECT_EQ(screen.Match().GetTreeLink(2, 3), BivoLinkDirectionType::LINK_LEFT);
}

TEST_F(MatchDragTest, AQuickFlickThatOvershootsByOneSquareStillLinksTheNeighbour) {
    Open(BivoDifficultyType::MEDIUM);
    MakeTent(2, 2);
    // The finger starts on the tree in column 3, passes the tent in column 2 and lifts in column
    // 1, yet the link goes to the tent beside the tree.
    Drag(2, 3, 2, 1, 5);
    EXPECT_EQ(screen.Match().GetTreeLink(2, 3), BivoLinkDirectionType::LINK_LEFT);
}

TEST_F(MatchDragTest, ADragFromATreeToADiagonalSquareBecomesAPan) {
    Open(BivoDifficultyType::MEDIUM);
    MakeTent(2, 2);
    const Vec3 before = CameraPos();
    // The end point is nearest to square (3,2), one down and one left of the tree. Links join only
    // side neighbours, so the tent at (2,2) must not be picked although it is close to the path.
    Drag(2, 3, 3.2f, 1.8f, 8);
    EXPECT_EQ(screen.Match().GetTreeLink(2, 3), BivoLinkDirectionType::TREE_NOT_LINKED);
    EXPECT_NE(CameraPos(), before);
}

TEST_F(MatchDragTest, LiftingAwayFromATentAfterADragFromATreeChangesNothing) {
    Open(BivoDifficultyType::EASY);
    MakeTent(2, 2);
    Drag(2, 3, 1, 3);  // up, onto an unknown square
    EXPECT_EQ(screen.Match().GetTreeLink(2, 3), BivoLinkDirectionType::TREE_NOT_LINKED);
    // The square under the lift stays closed as well: a drag that began on a tree does not open
    // unknown squares.
    EXPECT_EQ(screen.State(1, 3), BivoSquareState::UNKNOWN);
}

// A finger whose press the UI took is no finger of the board, and neither is one that follows
// it: the board changes nothing, the camera stays, and no two-finger gesture starts or is
// recorded as used, whichever lands first and whether they land in one frame.
TEST(MatchUiFingerTest, FingersThatBeganOnTheUiMoveNothingOnTheBoard) {
    enum class Play { FingerAfterTheUiFinger, SecondFingerOnTheUi, BothInOneFrameOneOnTheUi };
    struct Case {
        const char* name;
        Play play;
    };
    const Case cases[] = {
        {"a finger on the board after one on the top bar, which lifts first",
         Play::FingerAfterTheUiFinger},
        {"a second finger on the top bar, the first spreads", Play::SecondFingerOnTheUi},
        {"both land in one frame, one on a button, the other spreads",
         Play::BothInOneFrameOneOnTheUi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own screen, so no finger state, sound or gesture count carries over
        // from the case before.
        MatchScreenHarness screen;
        screen.Open(MatchBoard(kBoard5, BivoDifficultyType::HARD, 4));
        screen.WaitForBoard();
        HeadlessHarness& h = screen.H();
        const auto At = [&](int line, int col) {
            return Vec2{screen.Match().ConvertSquareColToWorldX(col),
                        screen.Match().ConvertSquareLineToWorldY(line)};
        };
        const auto CameraPos = [&] { return h.GetEngine().GetCamera().GetPosition(); };
        // An earlier gesture, finished: a press on (1, 0) held 0.35 s changes nothing.
        const Vec2 earlier = h.WorldToScreen(At(1, 0));
        // Held too long to count as a tap. It gives the input code a completed gesture to have
        // remembered, which must not come back to life in the case that follows.
        h.TouchDown(earlier);
        h.StepSeconds(0.35);
        h.TouchUp(earlier);
        h.StepSeconds(0.5);
        ASSERT_EQ(screen.State(1, 0), BivoSquareState::UNKNOWN);
        const Vec3 camera = CameraPos();
        const float zoom = h.GetEngine().GetCamera().GetOrthographicSize();
        const std::size_t sounds = screen.game.sounds.size();

        // A point of the bar itself, in the gap between the zoom button and the clock.
        const Node& topBar = h.Find("Canvas/TopBar");
        // Screen pixels per canvas unit, taken from the bar itself: its centre lies half its width
        // from the left edge of the screen. A centre at pixel 270 with a width of 1080 units gives
        // 2 * 270 / 1080 = 0.5.
        const float toScreen =
            2.0f * h.NodeScreenCenter(topBar).x / topBar.GetRectTransform()->canvasRect.width;
        const float gapLeft =
            h.Find("Canvas/TopBar/ButtonShowDragControls").GetRectTransform()->canvasRect.XMax();
        const float gapRight = h.Find("Canvas/TopBar/ClockText").GetRectTransform()->canvasRect.x;
        // Without a real gap the point computed next would fall on a neighbouring control instead
        // of the bare bar.
        ASSERT_LT(gapLeft, gapRight);
        const Vec2 bar = {(gapLeft + gapRight) * 0.5f * toScreen, h.NodeScreenCenter(topBar).y};
        const Vec2 button = h.NodeScreenCenter(h.Find("Canvas/TopBar/ButtonUndo"));
        const Vec2 square = h.WorldToScreen(At(3, 3));
        if (c.play == Play::FingerAfterTheUiFinger) {
            h.TouchDown(bar, 0);
            h.Step();
            h.TouchDown(square, 1);
            h.Step();
            // From here the board finger is the only one down, but it must not be taken for a
            // fresh press, neither while it rests nor when it moves 8 pixels and lifts.
            h.TouchUp(bar, 0);
            h.StepSeconds(0.4);
            h.TouchMove({square.x + 8.0f, square.y}, 1);
            h.Step(3);
            h.TouchUp({square.x + 8.0f, square.y}, 1);
        } else {
            const Vec2 first = h.WorldToScreen(At(2, 2));
            h.TouchDown(first, 0);
            if (c.play == Play::SecondFingerOnTheUi) {
                h.Step();
                h.TouchDown(bar, 1);
            } else {
                // No step between the two presses, so both reach the input code in the same frame.
                h.TouchDown(button, 1);
            }
            h.Step();
            for (int i = 1; i <= 10; ++i) {
                // Ends 200 pixels left and 200 up from the start, a distance that would clearly
                // zoom or pan if the finger on the UI were counted as the second of a pair.
                h.TouchMove({first.x - 20.0f * i, first.y + 20.0f * i}, 0);
                h.Step();
            }
            h.TouchUp({first.x - 200.0f, first.y + 200.0f}, 0);
            h.TouchUp(c.play == Play::SecondFingerOnTheUi ? bar : button, 1);
        }
        // Leaves time for any delayed action to show before checking that nothing changed.
        h.StepSeconds(1.0);
        for (int l = 0; l < 5; ++l) {
            for (int col = 0; col < 5; ++col) {
                EXPECT_EQ(screen.State(l, col), BivoSquareState::UNKNOWN) << l << "," << col;
            }
        }
        EXPECT_TRUE(screen.Match().undoSteps.empty());
        EXPECT_EQ(screen.game.sounds.size(), sounds) << "no sound";
        EXPECT_EQ(CameraPos(), camera) << "the camera stays";
        EXPECT_FLOAT_EQ(h.GetEngine().GetCamera().GetOrthographicSize(), zoom) << "no zoom";
        EXPECT_EQ(screen.game.usedTwoFingerZoom, 0);
        EXPECT_EQ(screen.game.usedTwoFingerDrag, 0);
    }
}

// Two fingers moving the board show the row and column labels for as long as they are down,
// though the one-finger recogniser ends its own drag in the same frames.
TEST_F(MatchDragTest, TwoFingersPanningShowTheSequenceLabelsUntilTheyLift) {
    Open(BivoDifficultyType::HARD);
    // Other reasons for showing the labels are switched off and given time to fade, so that labels
    // seen later can come only from the two fingers.
    screen.Screen().SetHeaderSeqNumShownForIssue(false);
    screen.Screen().SetHeaderSeqNumShownForDrag(false);
    screen.H().StepSeconds(1.5);
    ASSERT_FALSE(screen.Screen().ShouldShowHeaderSeqNum());
    HeadlessHarness& h = screen.H();
    const Vec2 a = h.WorldToScreen(At(2, 1));
    const Vec2 b = h.WorldToScreen(At(2, 3));
    h.TouchDown(a, 0);
    h.TouchDown(b, 1);
    h.Step();
    bool shownThroughout = true;
    for (int i = 1; i <= 10; ++i) {
        // The fingers part by 12 pixels a frame while both rise by 4, so the gesture spreads and
        // pans at once.
        h.TouchMove({a.x - 6.0f * i, a.y + 4.0f * i}, 0);
        h.TouchMove({b.x + 6.0f * i, b.y + 4.0f * i}, 1);
        h.Step();
        if (i > 3) {  // once the two fingers were told from a tap (they moved or spread)
            // One frame without labels turns this false for good, so even a brief flicker fails
            // the test.
            shownThroughout = shownThroughout && screen.Screen().ShouldShowHeaderSeqNum();
        }
    }
    EXPECT_TRUE(shownThroughout);
    h.TouchUp({a.x - 60.0f, a.y + 40.0f}, 0);
    h.TouchUp({b.x + 60.0f, b.y + 40.0f}, 1);
    h.StepSeconds(0.5);
    EXPECT_FALSE(screen.Screen().IsHeaderSeqNumShownForPinch()) << "cleared once they lift";
}

}  // namespace
}  // namespace bivo::test
