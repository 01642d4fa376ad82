// The one-finger drag recogniser, fed by the reader on the headless backend: the link
// drags' time and distance limits, the quick flick from a tent, the pinch guard and the end of a
// gesture that made a link.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

#include "gesture_sink.h"
#include "input/match_touch_reader_raw.h"
#include "model/board_raw.h"
#include "model/current_match.h"
#include "platform/device/engine.h"
#include "platform/headless/test_harness.h"
#include "platform/scene/world.h"

namespace bivo {
namespace {

using DragState = SingleFingerDragState;

// A 5 x 5 board with one tree at (2, 2); its tent belongs at (2, 3).
class MatchTouchDragTest : public ::testing::Test {
protected:
    void Open(BivoDifficultyType diff) {
        const std::string diffNum = std::to_string(static_cast<int>(diff) + 1);
        BivoMatchEnvironment env;
        env.clock = &h.GetBackend().GetManualClock();
        auto next = BivoCurrentMatch::BuildFromStatic(
            BivoStaticBoardRaw::BuildFromTextLine(diffNum + ";5;5;5;1;12;0,0,1,0,0;0,0,0,1,0;13;;;",
                                                  false),
            0, env);
        h.StartScene([this](Scene& scene) {
            Node& root = scene.CreateRoot("Touch");
            reader = &root.AddBehaviour<BivoMatchTouchReaderRaw>();
            root.AddBehaviour<test::GestureSink>(*reader, [this](const BivoBoardGesture& g) {
                if (g.type == BivoBoardGestureType::OPEN_SQUARE) {
                    opened.push_back({g.line, g.col});
                    dragIds.push_back(g.dragId);
                } else if (g.type == BivoBoardGestureType::TOGGLE_LINK) {
                    ++linkSounds;  // the screen plays the link sound with the move
                    match->ToggleSquareLink(g.line, g.col, g.link);
                }
            });
        });
        // The previous reader (if any) is gone with its scene: its match may go now.
        match = std::move(next);
        reader->Setup(match.get(), &h.GetEngine().GetCamera());
        BivoDragHooks hooks;
        hooks.moveCameraByDelta = [this](Vec2 d) { cameraMoves.push_back(d); };
        reader->SetDragHooks(std::move(hooks));
        drag = &reader->GetDrag();
    }
    void MakeTent(int line, int col) {
        for (int i = 0; i < 3 && match->GetSquareState(line, col) != BivoSquareState::TENT; ++i) {
            match->HandleToggleSquare(line, col);
        }
        ASSERT_EQ(match->GetSquareState(line, col), BivoSquareState::TENT);
    }
    // Screen point of a (fractional) line and column of the board.
    Vec2 At(float line, float col) const {
        return h.WorldToScreen(
            {match->ConvertSquareColToWorldX(0) + col, match->ConvertSquareLineToWorldY(0) - line});
    }
    // Finger 0 down on the first point, then one frame on each following point.
    void Press(const std::vector<Vec2>& path) {
        h.TouchDown(path.front());
        h.Step();
        for (std::size_t i = 1; i < path.size(); ++i) {
            h.TouchMove(path[i]);
            h.Step();
        }
    }
    void Hold(Vec2 at, double seconds) {
        const double until = h.GetEngine().GetRealTimeSinceStartup() + seconds;
        while (h.GetEngine().GetRealTimeSinceStartup() < until) {
            h.TouchMove(at);
            h.Step();
        }
    }
    void Lift(Vec2 at) {
        h.TouchUp(at);
        h.Step(2);
    }

    HeadlessHarness h;
    std::unique_ptr<BivoCurrentMatch> match;
    BivoMatchTouchReaderRaw* reader = nullptr;
    const BivoMatchTouchDragHandler* drag = nullptr;
    std::vector<SquarePos> opened;
    std::vector<int> dragIds;
    std::vector<Vec2> cameraMoves;
    int linkSounds = 0;
};

// Link drags as real fingers and hands make them: the pointer rests on its first square before
// it sets off (frames with no event at all), crosses to the other end in a third of a second,
// rests there and lifts. Whatever the pauses, a drag between a tree and the tent beside it links
// them and does nothing else; one that ends two squares away after a long press is a pan.
struct PausedLinkCase {
    const char* name;
    BivoDifficultyType difficulty;
    bool mouse;
    bool fromTent;
    double restOnStart;
    double restOnEnd;
    int endCol;  // the tree is at (2, 2), its tent at (2, 3)
    bool links;
};

void PrintTo(const PausedLinkCase& c, std::ostream* out) {
    *out << c.name;
}

class PausedLinkDragTest : public MatchTouchDragTest,
                           public ::testing::WithParamInterface<PausedLinkCase> {};

TEST_P(PausedLinkDragTest, LinksOnlyBetweenNeighbours) {
    const PausedLinkCase& c = GetParam();
    Open(c.difficulty);
    MakeTent(2, 3);
    const Vec2 from = At(2, c.fromTent ? 3.0f : 2.0f);
    const Vec2 to = At(2, static_cast<float>(c.endCol));
    auto down = [&](Vec2 p) { c.mouse ? h.MouseDown(p) : h.TouchDown(p); };
    auto move = [&](Vec2 p) { c.mouse ? h.MouseMove(p) : h.TouchMove(p); };
    auto up = [&](Vec2 p) { c.mouse ? h.MouseUp(p) : h.TouchUp(p); };
    down(from);
    h.StepSeconds(c.restOnStart);
    constexpr int kStrokeFrames = 8;
    for (int i = 1; i <= kStrokeFrames; ++i) {
        const float t = static_cast<float>(i) / kStrokeFrames;
        move(from + (to - from) * t);
        h.Step();
    }
    h.StepSeconds(c.restOnEnd);
    up(to);
    h.Step(2);

    const auto expected =
        c.links ? BivoLinkDirectionType::LINK_RIGHT : BivoLinkDirectionType::TREE_NOT_LINKED;
    EXPECT_EQ(match->GetTreeLink(2, 2), expected);
    EXPECT_EQ(linkSounds, c.links ? 1 : 0);
    EXPECT_TRUE(opened.empty()) << "a drag from a tree or a tent opens no square";
    EXPECT_EQ(cameraMoves.empty(), c.links) << "a link drag does not move the board";
    EXPECT_EQ(drag->dragState, DragState::NOT_DRAGGING);
}

INSTANTIATE_TEST_SUITE_P(
    Rests, PausedLinkDragTest,
    ::testing::Values(PausedLinkCase{"EasyFingerRestsOnTheTree", BivoDifficultyType::EASY, false,
                                     false, 0.35, 0.4, 3, true},
                      PausedLinkCase{"MediumFingerRestsOnTheTree", BivoDifficultyType::MEDIUM,
                                     false, false, 0.35, 0.4, 3, true},
                      PausedLinkCase{"MediumMouseRestsOnTheTree", BivoDifficultyType::MEDIUM, true,
                                     false, 0.35, 0.4, 3, true},
                      PausedLinkCase{"EasyMouseRestsOnTheTree", BivoDifficultyType::EASY, true,
                                     false, 0.35, 0.4, 3, true},
                      PausedLinkCase{"MediumFingerPressesTheTreeLong", BivoDifficultyType::MEDIUM,
                                     false, false, 0.8, 0.0, 3, true},
                      PausedLinkCase{"MediumFingerRestsOnlyOnTheTent", BivoDifficultyType::MEDIUM,
                                     false, false, 0.0, 1.0, 3, true},
                      PausedLinkCase{"MediumFingerFromTheTentRestsOnBoth",
                                     BivoDifficultyType::MEDIUM, false, true, 0.35, 0.4, 2, true},
                      PausedLinkCase{"EasyMouseFromTheTentRestsOnBoth", BivoDifficultyType::EASY,
                                     true, true, 0.35, 0.4, 2, true},
                      PausedLinkCase{"MediumLongPressOnTheTreeThenTwoSquaresOffPans",
                                     BivoDifficultyType::MEDIUM, false, false, 0.8, 0.0, 4, false}),
    [](const ::testing::TestParamInfo<PausedLinkCase>& info) { return info.param.name; });

TEST_F(MatchTouchDragTest, AQuickLinkDragTurnsIntoAPanOnlyBeyondItsShortTimeReach) {
    Open(BivoDifficultyType::MEDIUM);
    MakeTent(2, 3);
    // Along row 2 from the tree, a frame at each point: 2.3 units away (two squares off) the
    // link still holds, 2.45 units away it becomes a pan.
    Press({At(2, 2), At(2, 2.8f), At(2, 3.6f), At(2, 4.3f)});
    EXPECT_EQ(drag->dragState, DragState::LINKING_TREE);
    h.TouchMove(At(2, 4.45f));
    h.Step();
    EXPECT_EQ(drag->dragState, DragState::DRAGGING_CAMERA);
    EXPECT_TRUE(cameraMoves.empty()) << "a cancel away from the start square does not jump";
    Lift(At(2, 4.45f));
    EXPECT_EQ(match->GetTreeLink(2, 2), BivoLinkDirectionType::TREE_NOT_LINKED);
    EXPECT_EQ(linkSounds, 0);
}

TEST_F(MatchTouchDragTest, ALinkDragTwoSquaresAwayForMoreThanHalfASecondBecomesAPan) {
    Open(BivoDifficultyType::MEDIUM);
    MakeTent(2, 3);
    Press({At(2, 2), At(2, 2.8f), At(2, 3.6f)});
    ASSERT_EQ(drag->dragState, DragState::LINKING_TREE);
    Hold(At(2, 3.6f), 0.3);
    EXPECT_EQ(drag->dragState, DragState::LINKING_TREE) << "still young";
    Hold(At(2, 3.6f), 0.3);
    EXPECT_EQ(drag->dragState, DragState::DRAGGING_CAMERA);
    Lift(At(2, 3.6f));
    EXPECT_EQ(match->GetTreeLink(2, 2), BivoLinkDirectionType::TREE_NOT_LINKED);
}

TEST_F(MatchTouchDragTest, WithoutPanningALinkDragIsNeverCancelled) {
    Open(BivoDifficultyType::EASY);
    MakeTent(2, 3);
    Press({At(2, 2), At(2.8f, 2.8f), At(3.2f, 3.2f)});  // onto the diagonal neighbour
    Hold(At(3.2f, 3.2f), 0.6);
    EXPECT_EQ(drag->dragState, DragState::LINKING_TREE);
    Lift(At(3.2f, 3.2f));
    EXPECT_EQ(drag->dragState, DragState::NOT_DRAGGING);
    EXPECT_EQ(match->GetTreeLink(2, 2), BivoLinkDirectionType::TREE_NOT_LINKED);
    EXPECT_TRUE(cameraMoves.empty());
}

TEST_F(MatchTouchDragTest, AQuickFlickFromATentTwoSquaresPastTheTreeLinksTheSquareBetween) {
    Open(BivoDifficultyType::MEDIUM);
    MakeTent(2, 3);
    MakeTent(2, 4);
    // From the tent at (2, 4) onto the tree at (2, 2) within a few frames: the tent end is the
    // square between, (2, 3).
    Press({At(2, 4), At(2, 3.33f), At(2, 2.67f), At(2, 2)});
    ASSERT_EQ(drag->dragState, DragState::LINKING_TENT);
    h.TouchUp(At(2, 2));
    h.Step();
    EXPECT_EQ(match->GetTreeLink(2, 2), BivoLinkDirectionType::LINK_RIGHT);
    EXPECT_EQ(linkSounds, 1);
    EXPECT_TRUE(reader->GetGestureState().isTouchForceFinished);
    EXPECT_EQ(drag->dragState, DragState::NOT_DRAGGING);

    // The same flick held on the tree for half a second links nothing (on an easy board, where
    // holding does not turn it into a pan).
    Open(BivoDifficultyType::EASY);
    MakeTent(2, 3);
    MakeTent(2, 4);
    Press({At(2, 4), At(2, 3.33f), At(2, 2.67f), At(2, 2)});
    Hold(At(2, 2), 0.5);
    Lift(At(2, 2));
    EXPECT_EQ(match->GetTreeLink(2, 2), BivoLinkDirectionType::TREE_NOT_LINKED);
}

TEST_F(MatchTouchDragTest, AFingerLeftOnTheScreenAfterALinkIsNoDragUntilItIsLiftedAgain) {
    Open(BivoDifficultyType::MEDIUM);
    MakeTent(2, 3);
    Press({At(2, 2), At(2, 2.5f), At(2, 3)});
    ASSERT_EQ(drag->dragState, DragState::LINKING_TREE);
    // The first finger lifts on the tent as a second one touches row 0.
    h.TouchUp(At(2, 3), 0);
    h.TouchDown(At(0, 0), 1);
    h.Step();
    ASSERT_EQ(match->GetTreeLink(2, 2), BivoLinkDirectionType::LINK_RIGHT);
    for (float col : {0.5f, 1.0f, 1.5f, 2.0f}) {
        h.TouchMove(At(0, col), 1);
        h.Step();
    }
    Hold(At(0, 2), 0.6);
    EXPECT_EQ(drag->dragState, DragState::NOT_DRAGGING);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(cameraMoves.empty());
    h.TouchUp(At(0, 2), 1);
    h.Step(2);

    // A new touch drags again.
    Press({At(0, 0), At(0, 1), At(0, 2)});
    EXPECT_EQ(drag->dragState, DragState::OPENING_SQUARES);
    EXPECT_FALSE(opened.empty());
    for (int id : dragIds) {
        EXPECT_EQ(id, dragIds.front()) << "one drag, one number: one undo group";
    }
}

TEST_F(MatchTouchDragTest, OneFingerMovesAreIgnoredForAThirdOfASecondAfterAPinch) {
    Open(BivoDifficultyType::MEDIUM);
    reader->GetGestureState().lastWasPinchingTime =
        static_cast<float>(h.GetEngine().GetRealTimeSinceStartup());
    Press({At(0, 0), At(0, 0.5f), At(0, 1), At(0, 1.5f), At(0, 2)});  // 0.17 s
    EXPECT_EQ(drag->dragState, DragState::NOT_DRAGGING);
    EXPECT_TRUE(opened.empty());
    Hold(At(0, 2), 0.2);
    h.TouchMove(At(0, 3));
    h.Step();
    EXPECT_EQ(drag->dragState, DragState::OPENING_SQUARES) << "past the guard it starts";
    ASSERT_GE(opened.size(), 2u);
    EXPECT_EQ(opened[0], (SquarePos{0, 0})) << "the start square first";
    Lift(At(0, 3));
}

}  // namespace
}  // namespace bivo
