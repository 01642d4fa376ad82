// The shipped script played through on the shipped first easy board by a player who does what
// the hand shows, with the screen taking one action per frame as the match screen does.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "tutorial/tutorial_test_support.h"

namespace bivo {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using A = BivoTutorialScreenActionType;
using test::Describe;
using test::TutorialMatch;

bool IsHand(A type) {
    return type == A::HAND_CLICK || type == A::HAND_CLICK_OR_DRAG || type == A::HAND_DRAG;
}

// What one play-through showed, as texts made by Describe. The hands map drops a target repeated
// right after itself, while stream keeps each repeat, so that the entries before and after a hand
// can be checked every time it is shown.
struct Walk {
    std::vector<std::string> panels;
    // Per step code, the hand's targets in order (repeats on the same target counted once).
    std::map<std::string, std::vector<std::string>> hands;
    std::vector<std::string> stream;  // every hand and highlight action, in order
    // Time on the match's clock, which PlayThrough moves on by one FRAME per pass; how long the
    // test itself takes to run plays no part.
    double seconds = 0.0;
};

// Runs the tutorial to its end. The player closes a panel 0.5 s after it opened and makes the
// move the hand shows 0.4 s after it started (one tap, or one drag over the shown squares).
Walk PlayThrough(TutorialMatch& m, double maxSeconds = 600.0) {
    Walk walk;
    BivoTutorialManager& tutorial = m.Tutorial();
    const double start = m.clock.GetRealTimeSinceStartup();
    // Empty while no fullscreen panel waits to be closed; pending does the same for a hand not yet
    // answered. There is one slot for each, so a hand shown before the last one was answered
    // replaces it and starts the 0.4 s again.
    std::optional<double> closeAt;
    std::optional<BivoTutorialScreenAction> pending;
    double actAt = 0.0;
    // The time limit ends the loop when the tutorial gets stuck. Reaching it raises no error: the
    // walk is returned as usual, so the caller has to ask IsTutorialOver before relying on it.
    while (!tutorial.IsTutorialOver() && m.clock.GetRealTimeSinceStartup() < start + maxSeconds) {
        const double now = m.clock.GetRealTimeSinceStartup();
        tutorial.UpdateTickTutorialState();
        // Moves the tutorial makes by itself reach the board before this frame's action is shown
        // and before the player answers a hand.
        for (const auto& move : tutorial.TakeForcedMoves()) {
            m.match->ApplyMove(move);
        }
        if (auto action = tutorial.GetAndConsumeNextAction()) {
            const std::string code =
                BivoTutorialStepSeqCodeMethods::GetStringOfType(action->seqCode);
            if (action->actionType == A::SHOW_PANEL_FULLSCREEN ||
                action->actionType == A::SHOW_PANEL_OVERLAY) {
                walk.panels.push_back(Describe(*action));
                // Only a fullscreen panel is closed by the player. An overlay is recorded and left
                // alone, so its step has to go on through the moves on the board.
                if (action->actionType == A::SHOW_PANEL_FULLSCREEN) {
                    closeAt = now + 0.5;
                }
            } else if (IsHand(action->actionType)) {
                auto& targets = walk.hands[code];
                if (targets.empty() || targets.back() != Describe(*action)) {
                    targets.push_back(Describe(*action));
                }
                walk.stream.push_back(Describe(*action));
                pending = action;
                actAt = now + 0.4;
            } else {
                walk.stream.push_back(Describe(*action));
            }
        }
        if (closeAt && now >= *closeAt) {
            tutorial.hasClosedTutorialFullscreenPanel = true;
            closeAt.reset();
        }
        if (pending && now >= actAt) {
            BivoCurrentMatch& match = *m.match;
            const int l = pending->refLineA, c = pending->refColA;
            // A drag opens its whole rectangle as a single move. The ends are put in order first,
            // so the hand may run either way: 0,1 to 2,1 gives 0,1, 1,1 and 2,1.
            if (pending->actionType == A::HAND_DRAG) {
                std::vector<SquarePos> dragged;
                for (int line = std::min(l, pending->refLineB);
                     line <= std::max(l, pending->refLineB); ++line) {
                    for (int col = std::min(c, pending->refColB);
                         col <= std::max(c, pending->refColB); ++col) {
                        dragged.push_back({line, col});
                    }
                }
                match.ApplyMove(BivoMove::OpenSquares(dragged));
            } else if (match.GetSquareState(l, c) != pending->targetState) {
                match.HandleToggleSquare(l, c);
            }
            pending.reset();
        }
        // Without this step no due time would come and the time limit would not be reached either.
        m.clock.Advance(test::FRAME);
    }
    walk.seconds = m.clock.GetRealTimeSinceStartup() - start;
    return walk;
}

TEST(TutorialWalkthroughTest, ShippedScriptLeadsANewcomerToTheSolvedBoard) {
    TutorialMatch m{TutorialMatch::Shipped{}};
    const Walk walk = PlayThrough(m);
    // Stops the test here if PlayThrough ran out of time, because the checks below would then only
    // list what follows from being stuck.
    ASSERT_TRUE(m.Tutorial().IsTutorialOver()) << "stuck at step " << m.Tutorial().currentStepIndex;

    // The order counts: four fullscreen panels come first, then eight overlays, one for each step
    // that has a hand.
    EXPECT_THAT(walk.panels,
                ElementsAre("SHOW_PANEL_FULLSCREEN EASY_01_WELCOME",
                            "SHOW_PANEL_FULLSCREEN EASY_02_RULE1_ONE_TENT_PER_TREE",
                            "SHOW_PANEL_FULLSCREEN EASY_03_RULE2_HEADER_NUMBER_OF_TENTS",
                            "SHOW_PANEL_FULLSCREEN EASY_05_RULE4_TENTS_NOT_ADJ",
                            "SHOW_PANEL_OVERLAY EASY_06_CLICK_CELLS_LINE_ZERO_TENTS",
                            "SHOW_PANEL_OVERLAY EASY_07_DRAG_COL_ZERO_TENTS",
                            "SHOW_PANEL_OVERLAY EASY_08_OPEN_CELLS_FAR_FROM_TREES",
                            "SHOW_PANEL_OVERLAY EASY_09_CLICK_PLACE_TENT_SINGLE_POSITION_FROM_COL",
                            "SHOW_PANEL_OVERLAY EASY_10_OPEN_CELLS_AROUND_TENT",
                            "SHOW_PANEL_OVERLAY EASY_11_PLACE_TENT_SINGLE_POSITION_FROM_LINE",
                            "SHOW_PANEL_OVERLAY EASY_12_PLACE_TWO_TENTS_FROM_LINE",
                            "SHOW_PANEL_OVERLAY EASY_13_PLACE_LAST_TENT_FROM_LINE"));

    // The comparison is exact, so a hand in a step not listed here fails too. With the drag
    // counted as its three squares, the targets are 20 different squares (5 + 3 + 6 + 1 + 1 + 1 +
    // 2 + 1) of the 25; the other five hold the trees.
    const std::map<std::string, std::vector<std::string>> expected = {
        {"EASY_06_CLICK_CELLS_LINE_ZERO_TENTS",
         {"HAND_CLICK 4,0 GRASS", "HAND_CLICK 4,1 GRASS", "HAND_CLICK 4,2 GRASS",
          "HAND_CLICK 4,3 GRASS", "HAND_CLICK 4,4 GRASS"}},
        {"EASY_07_DRAG_COL_ZERO_TENTS", {"HAND_DRAG 0,1 2,1"}},
        {"EASY_08_OPEN_CELLS_FAR_FROM_TREES",
         {"HAND_CLICK_OR_DRAG 1,4 GRASS", "HAND_CLICK_OR_DRAG 2,2 GRASS",
          "HAND_CLICK_OR_DRAG 2,3 GRASS", "HAND_CLICK_OR_DRAG 2,4 GRASS",
          "HAND_CLICK_OR_DRAG 3,3 GRASS", "HAND_CLICK_OR_DRAG 3,4 GRASS"}},
        {"EASY_09_CLICK_PLACE_TENT_SINGLE_POSITION_FROM_COL", {"HAND_CLICK 0,4 TENT"}},
        {"EASY_10_OPEN_CELLS_AROUND_TENT", {"HAND_CLICK_OR_DRAG 1,3 GRASS"}},
        {"EASY_11_PLACE_TENT_SINGLE_POSITION_FROM_LINE", {"HAND_CLICK 1,2 TENT"}},
        {"EASY_12_PLACE_TWO_TENTS_FROM_LINE", {"HAND_CLICK 3,0 TENT", "HAND_CLICK 3,2 TENT"}},
        {"EASY_13_PLACE_LAST_TENT_FROM_LINE", {"HAND_CLICK 0,0 TENT"}},
    };
    EXPECT_EQ(walk.hands, expected);

    // The last tent solves the board, and nothing is left undecided.
    EXPECT_TRUE(m.match->hasFinished);
    for (int line = 0; line < 5; ++line) {
        for (int col = 0; col < 5; ++col) {
            if (!m.match->HasTreeAt(line, col)) {
                EXPECT_NE(m.match->GetSquareState(line, col), BivoSquareState::UNKNOWN)
                    << line << "," << col;
                // Compares two yes-or-no answers, so a missing tent fails as well as one in the
                // wrong place.
                EXPECT_EQ(m.match->GetSquareState(line, col) == BivoSquareState::TENT,
                          m.match->IsCellTentOnAnswer(line, col));
            }
        }
    }
    // Every hand action reached the screen between its header and its square highlights: a
    // click on one square with its flash, a drag or an open step with all the squares to open.
    const auto starts = [](const std::string& text, const std::string& prefix) {
        return text.rfind(prefix, 0) == 0;
    };
    const std::vector<std::string>& st = walk.stream;
    for (std::size_t i = 0; i < st.size(); ++i) {
        // The three characters after the first space: "HAND_CLICK 4,0 GRASS" gives "4,0". This
        // holds as long as line and column have one digit each, as on this 5 by 5 board.
        const std::string square = st[i].substr(st[i].find(' ') + 1, 3);
        // The space at the end of the prefix matters: without it, HAND_CLICK_OR_DRAG entries would
        // match here too.
        if (starts(st[i], "HAND_CLICK ")) {
            // Has to be an ASSERT, since the next lines read the entries on both sides of this
            // one.
            ASSERT_TRUE(i > 0 && i + 1 < st.size());
            EXPECT_TRUE(starts(st[i - 1], "HEADER_HIGHLIGHT ")) << st[i];
            EXPECT_EQ(st[i + 1], "SQUARE_HIGHLIGHT_SINGLE " + square);
        } else if (starts(st[i], "HAND_DRAG ")) {
            ASSERT_TRUE(i > 0 && i + 1 < st.size());
            EXPECT_EQ(st[i - 1], "HEADER_HIGHLIGHT -1,1");
            EXPECT_EQ(st[i + 1], "SQUARE_HIGHLIGHT_MULTIPLE 0,1 1,1 2,1");
        } else if (starts(st[i], "HAND_CLICK_OR_DRAG ")) {
            // Only the entry after the hand is checked for these steps. The hand's own square must
            // be the first one in that highlight.
            ASSERT_LT(i + 1, st.size());
            EXPECT_TRUE(starts(st[i + 1], "SQUARE_HIGHLIGHT_MULTIPLE " + square)) << st[i];
        }
    }
    // A player who follows the hand is through in well under two minutes.
    EXPECT_LT(walk.seconds, 120.0);
}

TEST(TutorialWalkthroughTest, ReopenedSolvedBoardRunsOnlyThePanels) {
    TutorialMatch m{TutorialMatch::Shipped{}};
    BivoCurrentMatch& match = *m.match;
    // The board is solved before PlayThrough gives the tutorial its first tick, so each step with
    // a hand finds its squares already decided.
    for (int line = 0; line < 5; ++line) {
        for (int col = 0; col < 5; ++col) {
            if (!match.HasTreeAt(line, col)) {
                m.TapUntil(line, col,
                           match.IsCellTentOnAnswer(line, col) ? BivoSquareState::TENT
                                                               : BivoSquareState::GRASS);
            }
        }
    }
    ASSERT_TRUE(match.hasFinished);
    const Walk walk = PlayThrough(m);
    EXPECT_TRUE(m.Tutorial().IsTutorialOver());
    // The same number of panels as in the full walk: steps with nothing left to do still show
    // their panel, but no hand.
    EXPECT_EQ(walk.panels.size(), 12u);
    EXPECT_TRUE(walk.hands.empty());
}

}  // namespace
}  // namespace bivo
