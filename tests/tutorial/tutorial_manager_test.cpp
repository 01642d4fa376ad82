// The tutorial's state machine on the first easy board: step starts, panels, the hand's search
// and repeat rules, the order of queued actions, and building through the match's factory.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/game_error.h"
#include "platform/core/log_capture.h"
#include "services/game_manager.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_test_support.h"

namespace bivo {
namespace {

using ::testing::ElementsAre;
using State = BivoTutorialCurrentStepState;
using test::Describe;
using test::StepLine;
using test::TutorialMatch;

// Several tests use this one code for steps on other rows too; in the checks it shows up only as
// the text after SHOW_PANEL_OVERLAY or SHOW_PANEL_FULLSCREEN, while the hand goes by the step's
// type, line and column.
constexpr const char* ROW_4_CLICKS = "EASY_06_CLICK_CELLS_LINE_ZERO_TENTS";

// Ticks until the step's state is EXECUTING_HAND and returns what was queued on the way.
std::vector<std::string> StartStep(TutorialMatch& m) {
    // The limit of five ticks turns a step that gets stuck into a failed check instead of an
    // endless loop. The loop stops before the first hand search, so callers tick once more to get
    // the hand's actions.
    for (int i = 0; i < 5 && m.Tutorial().currentStepState != State::EXECUTING_HAND; ++i) {
        m.Tick();
    }
    // This has to be an EXPECT: a gtest ASSERT returns without a value, which does not compile in
    // a function that returns a vector.
    EXPECT_EQ(m.Tutorial().currentStepState, State::EXECUTING_HAND);
    // Draining here takes the panel action out, so the caller's next Drain shows the hand's
    // actions alone.
    return Describe(m.Drain());
}

TEST(TutorialManagerTest, FactoryBuildsTheTutorialOnlyOnTheFirstEasyBoard) {
    TutorialMatch tutorial(StepLine("DELAY_1S", "HAND_NONE", "EASY_00_DELAY", -1, -1));
    ASSERT_TRUE(tutorial.match->tutorialManager);
    EXPECT_EQ(&tutorial.Tutorial().currentMatch, tutorial.match.get());
    EXPECT_EQ(tutorial.Tutorial().steps.size(), 1u);
    EXPECT_EQ(tutorial.Tutorial().currentStepIndex, -1);
    // -999.0 and -99 stand for no hand shown yet. The manager goes back to the same values when it
    // moves on to another step.
    EXPECT_EQ(tutorial.Tutorial().lastStartedHandAnimTime, -999.0);
    EXPECT_EQ(tutorial.Tutorial().lastAnimHandLine, -99);

    // Both lines below are the tutorial board's line with one of the first two fields changed: 1;2
    // is another easy board and 2;1 is the first board of another difficulty. Either change alone
    // is enough to get no tutorial, even though the grid is the same.
    TutorialMatch second("", "1;2;5;5;5;3,2,5,10,16;2,1,0,2,0;2,0,2,0,1;4,7,0,15,17;;;");
    EXPECT_FALSE(second.match->tutorialManager);
    TutorialMatch medium("", "2;1;5;5;5;3,2,5,10,16;2,1,0,2,0;2,0,2,0,1;4,7,0,15,17;;;");
    EXPECT_FALSE(medium.match->tutorialManager);
}

TEST(TutorialManagerTest, TheFactoryBuildsTheTutorialOfAMatchOnTheTutorialBoard) {
    ManualClock clock;
    InMemoryTextResources resources;
    // The script holds one EASY and one MEDIUM line, so a step count of 1 below shows that the
    // lines of the other difficulty are left out.
    resources.Set("tutorial_steps", StepLine("DELAY_1S", "HAND_NONE", "EASY_00_DELAY", -1, -1) +
                                        "MEDIUM;DELAY_1S;HAND_NONE;EASY_00_DELAY;-1;-1;;\n");

    // The development flag is shared by the whole process, so its old value is kept and put back
    // straight after the build. Restoring it after the ASSERT would leave it changed for later
    // tests when the ASSERT fails and returns early.
    const bool wasDev = Log::IsDevelopmentBuild();
    Log::SetDevelopmentBuild(true);
    LogCapture log;
    BivoMatchEnvironment env;
    env.clock = &clock;
    env.buildTutorialManager = MakeTutorialManagerBuilder(clock, resources);
    auto match = BivoCurrentMatch::BuildFromStatic(
        BivoStaticBoardRaw::BuildFromTextLine(test::TUTORIAL_BOARD_LINE, false), 0, env);
    Log::SetDevelopmentBuild(wasDev);
    ASSERT_TRUE(match->tutorialManager);
    EXPECT_EQ(match->tutorialManager->steps.size(), 1u);
    EXPECT_TRUE(log.Contains("Tutorial steps read: 1"));
}

// A script that does not read still gives the match a manager, but one whose tutorial is over and
// queues nothing. One bad line is enough: the second script starts with a complete line and is
// reported as unreadable all the same.
TEST(TutorialManagerTest, AScriptThatDoesNotReadMeansNoTutorial) {
    const std::string good = StepLine("DELAY_1S", "HAND_NONE", "EASY_00_DELAY", -1, -1);
    for (const std::string& script :
         {std::string("EASY;DELAY_1S;HAND_NONE;EASY_00_DELAY;-1;-1;\n"),  // a field short
          good + good.substr(0, good.size() / 2),                         // cut in a line
          std::string("\x7f\x01;;;EASY;;\xff\xfe\n;;;;;;;;\n", 18)}) {
        // The capture is made before the match, so it also sees what is logged while the match is
        // built, and it is new for each script, so the count below covers one script.
        LogCapture log;
        TutorialMatch m(script);
        m.Ticks(10);
        EXPECT_TRUE(m.Tutorial().IsTutorialOver());
        EXPECT_TRUE(m.Drain().empty());
        // Exactly one message is expected after ten ticks, so the problem is reported once and not
        // again on each tick. Comparing find with 0 means the line must begin with the text.
        EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                                [](const std::string& line) {
                                    return line.find("Tutorial - script does not read") == 0;
                                }),
                  1);
    }
}

TEST(TutorialManagerTest, ScriptWithoutEasyStepsLeavesTheBoardAlone) {
    TutorialMatch m("MEDIUM;PANEL_OVERLAY;HAND_NONE;EASY_01_WELCOME;-1;-1;;\n");
    m.Ticks(10);
    EXPECT_TRUE(m.Tutorial().IsTutorialOver());
    // With no steps the index still goes from -1 to 0, which equals the number of steps and so
    // means the end of the script. It stays there for the rest of the ten ticks.
    EXPECT_EQ(m.Tutorial().currentStepIndex, 0);
    EXPECT_TRUE(m.Drain().empty());
    // Index 0 has no step behind it here, so callers must ask IsTutorialOver before they read the
    // current step.
    EXPECT_THROW(m.Tutorial().GetCurrentStepData(), std::out_of_range);
}

TEST(TutorialManagerTest, FullscreenPanelHoldsTheHandUntilClosedAndTaken) {
    TutorialMatch m(
        StepLine("PANEL_FULLSCREEN", "HAND_CLICK_OPEN_CELLS_OF_LINECOL", ROW_4_CLICKS, 4, -1));
    m.Tutorial().hasClosedTutorialFullscreenPanel = true;  // a close from before does not count
    // Starting the step queues the panel and clears the closed flag in the same tick; a leftover
    // true would otherwise count as closing a panel the player has not seen yet.
    m.Tick();
    EXPECT_EQ(m.Tutorial().currentStepState, State::SHOWING_FULLSCREEN_PANEL);
    EXPECT_FALSE(m.Tutorial().hasClosedTutorialFullscreenPanel);
    ASSERT_EQ(m.Tutorial().pendingScreenActions.size(), 1u);

    // 48 ticks of 1/24 s are two seconds, far longer than the waits between hand searches, so only
    // the missing close can be holding the step.
    m.Ticks(48);  // not closed: nothing moves on
    EXPECT_EQ(m.Tutorial().currentStepState, State::SHOWING_FULLSCREEN_PANEL);

    // Closed, but the panel action is still queued: the step waits for the screen to take it.
    m.Tutorial().hasClosedTutorialFullscreenPanel = true;
    m.Ticks(5);
    EXPECT_EQ(m.Tutorial().currentStepState, State::SHOWING_FULLSCREEN_PANEL);
    EXPECT_THAT(Describe(m.Drain()),
                ElementsAre("SHOW_PANEL_FULLSCREEN " + std::string(ROW_4_CLICKS)));

    // With the panel both closed and taken, one tick only changes the state; the hand's search
    // comes in the tick after it.
    m.Tick();
    EXPECT_EQ(m.Tutorial().currentStepState, State::EXECUTING_HAND);
    m.Tick();
    EXPECT_THAT(Describe(m.Drain()), ElementsAre("HEADER_HIGHLIGHT 4,-1", "HAND_CLICK 4,0 GRASS",
                                                 "SQUARE_HIGHLIGHT_SINGLE 4,0"));
}

TEST(TutorialManagerTest, ClickStepRepeatsEvery09SecondsAndJumpsWhenTheTargetIsDone) {
    TutorialMatch m(
        StepLine("PANEL_OVERLAY", "HAND_CLICK_OPEN_CELLS_OF_LINECOL", ROW_4_CLICKS, 4, -1));
    EXPECT_THAT(StartStep(m), ElementsAre("SHOW_PANEL_OVERLAY " + std::string(ROW_4_CLICKS)));

    // The time is read before the tick because Tick moves the clock on after the update; this is
    // the time the manager itself sees and records.
    const double first = m.clock.GetRealTimeSinceStartup();
    m.Tick();
    EXPECT_EQ(m.Drain().size(), 3u);
    EXPECT_EQ(m.Tutorial().lastStartedHandAnimTime, first);
    EXPECT_EQ(m.Tutorial().lastAnimHandLine, 4);
    EXPECT_EQ(m.Tutorial().lastAnimHandCol, 0);

    // The same target: nothing new before 0.9 s, then the same three actions again.
    double repeatedAt = 0.0;
    // The clock starts at 100, so 0.0 can mean that no repeat was seen yet. The two second limit
    // ends the loop if the repeat does not come.
    while (m.clock.GetRealTimeSinceStartup() < first + 2.0 && repeatedAt == 0.0) {
        const double now = m.clock.GetRealTimeSinceStartup();
        m.Tick();
        if (!m.Tutorial().pendingScreenActions.empty()) {
            repeatedAt = now;
        }
    }
    EXPECT_GE(repeatedAt, first + 0.9);
    // The repeat can only happen at a search, and searches are 0.23 s apart, so it may come up to
    // one interval and one frame late: 0.9 + 0.23 + 0.042, about 1.17 s after the first.
    EXPECT_LT(repeatedAt, first + 0.9 + 0.23 + test::FRAME);
    EXPECT_THAT(Describe(m.Drain()), ElementsAre("HEADER_HIGHLIGHT 4,-1", "HAND_CLICK 4,0 GRASS",
                                                 "SQUARE_HIGHLIGHT_SINGLE 4,0"));

    // The player opens the square: the next search, within 0.23 s, points at the next one.
    m.match->HandleToggleSquare(4, 0);
    const double opened = m.clock.GetRealTimeSinceStartup();
    while (m.Tutorial().pendingScreenActions.empty() &&
           m.clock.GetRealTimeSinceStartup() < opened + 1.0) {
        m.Tick();
    }
    // One extra frame is for the search falling on a whole tick, the other for the clock moving on
    // after the update that queued the actions: 0.23 + 2/24 is about 0.31 s.
    EXPECT_LE(m.clock.GetRealTimeSinceStartup(), opened + 0.23 + 2 * test::FRAME);
    EXPECT_THAT(Describe(m.Drain()), ElementsAre("HEADER_HIGHLIGHT 4,-1", "HAND_CLICK 4,1 GRASS",
                                                 "SQUARE_HIGHLIGHT_SINGLE 4,1"));
}

TEST(TutorialManagerTest, ClickOpenStepOnADoneRowFinishesWithoutActions) {
    TutorialMatch m(
        StepLine("PANEL_OVERLAY", "HAND_CLICK_OPEN_CELLS_OF_LINECOL", ROW_4_CLICKS, 2, -1) +
        StepLine("PANEL_OVERLAY", "HAND_NONE", "EASY_07_DRAG_COL_ZERO_TENTS", -1, -1));
    for (int col = 1; col < 5; ++col) {  // (2, 0) is a tree
        m.match->HandleToggleSquare(2, col);
    }
    StartStep(m);
    m.Tick();
    EXPECT_TRUE(m.IsStepOver(0));
    EXPECT_TRUE(m.Drain().empty());
    // The next tick moves to the next step, with the hand records cleared.
    m.Tick();
    // A finished step stays current until the following tick, which only moves the index and sets
    // INITIALIZING; the new step's panel is not queued yet.
    EXPECT_EQ(m.Tutorial().currentStepIndex, 1);
    EXPECT_EQ(m.Tutorial().currentStepState, State::INITIALIZING);
    EXPECT_EQ(m.Tutorial().lastStartedHandAnimTime, -999.0);
    EXPECT_EQ(m.Tutorial().lastAnimHandLine, -99);
    EXPECT_EQ(m.Tutorial().lastAnimHandCol, -99);
    EXPECT_GT(m.Tutorial().lastStartedHandCheckTime, 0.0);  // kept
}

TEST(TutorialManagerTest, ClickOpenStepAlsoPointsAtTents) {
    TutorialMatch m(
        StepLine("PANEL_OVERLAY", "HAND_CLICK_OPEN_CELLS_OF_LINECOL", ROW_4_CLICKS, 4, -1));
    m.match->HandleToggleSquare(4, 0);
    // A square goes from undecided to grass to tent, so this takes two taps. For a click-open step
    // only grass counts as done, so the tent at (4, 1) is asked for again, with GRASS as its
    // target.
    m.TapUntil(4, 1, BivoSquareState::TENT);
    StartStep(m);
    m.Tick();
    EXPECT_THAT(Describe(m.Drain()), ElementsAre("HEADER_HIGHLIGHT 4,-1", "HAND_CLICK 4,1 GRASS",
                                                 "SQUARE_HIGHLIGHT_SINGLE 4,1"));
}

TEST(TutorialManagerTest, DragStepForcesTentsToGrassAndClicksTheLastSquare) {
    TutorialMatch m(StepLine("PANEL_OVERLAY", "HAND_DRAG_OPEN_CELLS_OF_LINE_OR_COL",
                             "EASY_07_DRAG_COL_ZERO_TENTS", -1, 1));
    StartStep(m);
    m.Tick();
    // Column 1: (3, 1) is a tree; the drag goes over every undecided square.
    EXPECT_THAT(Describe(m.Drain()), ElementsAre("HEADER_HIGHLIGHT -1,1", "HAND_DRAG 0,1 4,1",
                                                 "SQUARE_HIGHLIGHT_MULTIPLE 0,1 1,1 2,1 4,1"));

    // The player puts a tent in the column and opens all but (4, 1).
    m.match->HandleToggleSquare(0, 1);
    m.match->HandleToggleSquare(2, 1);
    m.TapUntil(1, 1, BivoSquareState::TENT);
    const std::size_t undoBefore = m.match->undoSteps.size();
    // 1.7 s is 40.8 frames, so the next search falls on the 41st tick after the first one, and the
    // cast to 40 plus 1 gives just that many.
    m.Ticks(static_cast<int>(1.7 / test::FRAME) + 1);
    // The manager does not change the board itself: it hands out a forced move, which Tick applies
    // through ApplyMove. The search already counts (1, 1) as done, which leaves (4, 1) as the
    // single square to point at.
    EXPECT_EQ(m.match->GetSquareState(1, 1), BivoSquareState::GRASS);
    EXPECT_EQ(m.match->undoSteps.size(), undoBefore);  // the forced grass is no move
    EXPECT_THAT(Describe(m.Drain()),
                ElementsAre("HEADER_HIGHLIGHT -1,1", "HAND_CLICK_OR_DRAG 4,1 GRASS",
                            "SQUARE_HIGHLIGHT_SINGLE 4,1"));

    // Searches of a drag step come only every 1.7 s: opening the last square ends the step at
    // the next one.
    m.match->HandleToggleSquare(4, 1);
    // 1.6 s gives 38 ticks, still short of the search on the 41st; the four ticks after the check
    // bring it to 42 and past that search.
    m.Ticks(static_cast<int>(1.6 / test::FRAME));
    EXPECT_EQ(m.Tutorial().currentStepState, State::EXECUTING_HAND);
    m.Ticks(4);
    EXPECT_TRUE(m.IsStepOver(0));
    EXPECT_TRUE(m.Drain().empty());
}

TEST(TutorialManagerTest, OpenStepsPointAtTheFirstSquareAndHighlightAllOfThem) {
    {
        TutorialMatch m(StepLine("PANEL_OVERLAY", "HAND_OPEN_CELLS_FAR_FROM_TREES",
                                 "EASY_08_OPEN_CELLS_FAR_FROM_TREES", -1, -1));
        m.match->HandleToggleSquare(2, 2);  // already open squares are not asked for
        // Only trees directly above, below, left or right rule a square out. (1, 4) touches the
        // tree (0, 3) at a corner and is still listed, while (1, 3) lies right under it and is
        // not.
        StartStep(m);
        m.Tick();
        EXPECT_THAT(Describe(m.Drain()),
                    ElementsAre("HAND_CLICK_OR_DRAG 1,4 GRASS",
                                "SQUARE_HIGHLIGHT_MULTIPLE 1,4 2,3 2,4 3,3 3,4 4,0 4,2 4,3 4,4"));
    }
    {
        TutorialMatch m(StepLine("PANEL_OVERLAY", "HAND_OPEN_CELLS_ADJACENT_TO_TENT",
                                 "EASY_10_OPEN_CELLS_AROUND_TENT", 3, 2));
        m.TapUntil(3, 2, BivoSquareState::TENT);
        m.match->HandleToggleSquare(2, 2);
        StartStep(m);
        m.Tick();
        // The 3 x 3 block row by row, without the tree (3, 1), the tent and the open square.
        EXPECT_THAT(Describe(m.Drain()),
                    ElementsAre("HAND_CLICK_OR_DRAG 2,1 GRASS",
                                "SQUARE_HIGHLIGHT_MULTIPLE 2,1 2,3 3,3 4,1 4,2 4,3"));
    }
    {
        // A tent in a corner: only the squares inside the board count.
        TutorialMatch m(StepLine("PANEL_OVERLAY", "HAND_OPEN_CELLS_ADJACENT_TO_TENT",
                                 "EASY_10_OPEN_CELLS_AROUND_TENT", 0, 4));
        m.TapUntil(0, 4, BivoSquareState::TENT);
        StartStep(m);
        m.Tick();
        EXPECT_THAT(Describe(m.Drain()), ElementsAre("HAND_CLICK_OR_DRAG 1,3 GRASS",
                                                     "SQUARE_HIGHLIGHT_MULTIPLE 1,3 1,4"));
        m.match->HandleToggleSquare(1, 3);
        m.match->HandleToggleSquare(1, 4);
        // Seven ticks are 0.29 s, enough to include the next search, which comes on the sixth tick
        // because 0.23 s is about 5.5 frames.
        m.Ticks(7);
        EXPECT_TRUE(m.IsStepOver(0));
    }
}

TEST(TutorialManagerTest, PlaceTentsStepWalksThroughTheAnswerTentsOfItsRow) {
    // The answer has tents at (3, 0) and (3, 2) in this row. The step takes them from left to
    // right and moves on only when the square really holds a tent.
    TutorialMatch m(StepLine("PANEL_OVERLAY", "HAND_CLICK_PLACE_TENTS_OF_LINECOL",
                             "EASY_12_PLACE_TWO_TENTS_FROM_LINE", 3, -1));
    StartStep(m);
    m.Tick();
    EXPECT_THAT(Describe(m.Drain()), ElementsAre("HEADER_HIGHLIGHT 3,-1", "HAND_CLICK 3,0 TENT",
                                                 "SQUARE_HIGHLIGHT_SINGLE 3,0"));
    // One tap makes grass: the hand stays on the square.
    m.match->HandleToggleSquare(3, 0);
    // This is 21 + 6 = 27 ticks. Searches fall on ticks 6, 12, 18 and 24, and the one on tick 24,
    // at 1.0 s, is the first past the 0.9 s repeat wait, so the actions come once.
    m.Ticks(static_cast<int>(0.9 / test::FRAME) + 6);
    EXPECT_THAT(Describe(m.Drain()), ElementsAre("HEADER_HIGHLIGHT 3,-1", "HAND_CLICK 3,0 TENT",
                                                 "SQUARE_HIGHLIGHT_SINGLE 3,0"));
    // The second tap turns the grass into a tent. The target changes with that, so the hand goes
    // to (3, 2) at the next search without the 0.9 s wait.
    m.match->HandleToggleSquare(3, 0);
    m.Ticks(6);
    EXPECT_THAT(Describe(m.Drain()), ElementsAre("HEADER_HIGHLIGHT 3,-1", "HAND_CLICK 3,2 TENT",
                                                 "SQUARE_HIGHLIGHT_SINGLE 3,2"));
    m.TapUntil(3, 2, BivoSquareState::TENT);
    m.Ticks(6);
    EXPECT_TRUE(m.IsStepOver(0));
}

TEST(TutorialManagerTest, StepsOffTheBoardFinishAtTheirFirstSearch) {
    struct Case {
        const char* hand;
        int line, col;
    };
    // The extreme values check that steps such as line - 1 and line + 1 are not worked out past
    // the range of int. The smallest int is written as -2147483647 - 1 because 2147483648 does not
    // fit an int literal. A valid column does not save a step whose line is off the board, as the
    // case with column 0 shows.
    const Case cases[] = {
        {"HAND_OPEN_CELLS_ADJACENT_TO_TENT", 2147483647, 2147483647},
        {"HAND_OPEN_CELLS_ADJACENT_TO_TENT", -2147483647 - 1, -2147483647 - 1},
        {"HAND_OPEN_CELLS_ADJACENT_TO_TENT", 6, 2},
        {"HAND_CLICK_PLACE_TENTS_OF_LINECOL", 5, -1},
        {"HAND_CLICK_PLACE_TENTS_OF_LINECOL", -1, -1},
        {"HAND_CLICK_OPEN_CELLS_OF_LINECOL", -1, 5},
        {"HAND_CLICK_OPEN_CELLS_OF_LINECOL", 2147483647, 0},
        {"HAND_DRAG_OPEN_CELLS_OF_LINE_OR_COL", -7, -2147483647 - 1},
    };
    for (const Case& c : cases) {
        TutorialMatch m(StepLine("PANEL_OVERLAY", c.hand, ROW_4_CLICKS, c.line, c.col));
        StartStep(m);
        m.Tick();
        EXPECT_TRUE(m.IsStepOver(0)) << c.hand << " " << c.line << "," << c.col;
        EXPECT_TRUE(m.Drain().empty()) << c.hand << " " << c.line << "," << c.col;
    }
    // A tent next to the edge: the block is cut to the board.
    TutorialMatch m(
        StepLine("PANEL_OVERLAY", "HAND_OPEN_CELLS_ADJACENT_TO_TENT", ROW_4_CLICKS, 5, 0));
    StartStep(m);
    m.Tick();
    EXPECT_THAT(Describe(m.Drain()),
                ElementsAre("HAND_CLICK_OR_DRAG 4,0 GRASS", "SQUARE_HIGHLIGHT_MULTIPLE 4,0 4,1"));
}

TEST(TutorialManagerTest, DelayStepLasts13SecondsAfterADelayStart) {
    TutorialMatch m(StepLine("DELAY_1S", "HAND_NONE_DELAY", "EASY_00_DELAY", -1, -1) +
                    StepLine("PANEL_OVERLAY", "HAND_NONE_DELAY", "EASY_01_WELCOME", -1, -1));
    const double start = m.clock.GetRealTimeSinceStartup();
    m.Tick();
    // A delay start stores its own time as the hand's start time, and the 1.3 s wait is measured
    // from there.
    EXPECT_EQ(m.Tutorial().lastStartedHandAnimTime, start);
    double finishedAt = 0.0;
    while (finishedAt == 0.0 && m.clock.GetRealTimeSinceStartup() < start + 3.0) {
        const double now = m.clock.GetRealTimeSinceStartup();
        m.Tick();
        if (m.Tutorial().currentStepState == State::FINISHED) {
            finishedAt = now;
        }
    }
    // 1.3 s is 31.2 frames, so the step ends on the 32nd frame, about 1.333 s after the start and
    // inside the one frame of slack below.
    EXPECT_GT(finishedAt, start + 1.3);
    EXPECT_LE(finishedAt, start + 1.3 + test::FRAME);
    EXPECT_TRUE(m.Drain().empty());

    // After any other start the wait has no start time and ends at the first look.
    m.Tick();
    // The overlay start leaves the hand's start time at -999.0. Measured from there, with the
    // clock above 100, more than 1000 s have already passed, so the wait is over at once.
    StartStep(m);
    m.Tick();
    EXPECT_TRUE(m.IsStepOver(0));
}

TEST(TutorialManagerTest, UnknownPanelOrHandTypeFailsTheTick) {
    ManualClock clock;
    BivoMatchEnvironment env;
    env.clock = &clock;
    auto match = BivoCurrentMatch::BuildFromStatic(
        BivoStaticBoardRaw::BuildFromTextLine(test::TUTORIAL_BOARD_LINE, false), 0, env);
    BivoTutorialStepData step;
    step.panelType = static_cast<BivoTutorialStepPanelType>(7);
    BivoTutorialManager panel(*match, {step}, clock);
    try {
        panel.UpdateTickTutorialState();
        // This is reached only when the tick does not throw, so a missing error fails the test.
        ADD_FAILURE() << "no error";
    } catch (const GameError& e) {
        EXPECT_STREQ(e.what(), "Unknown tutorial panel type: 7");
    }

    // A valid panel type lets the step start, so the first tick passes and the bad hand type is
    // met only on the second, when the hand is carried out.
    step.panelType = BivoTutorialStepPanelType::DELAY_1S;
    step.handType = static_cast<BivoTutorialStepHandType>(9);
    BivoTutorialManager hand(*match, {step}, clock);
    hand.UpdateTickTutorialState();
    EXPECT_THROW(hand.UpdateTickTutorialState(), GameError);
}

TEST(TutorialManagerTest, RestartKeepsThePlaceInTheScript) {
    TutorialMatch m(
        StepLine("PANEL_OVERLAY", "HAND_NONE", "EASY_01_WELCOME", -1, -1) +
        StepLine("PANEL_OVERLAY", "HAND_CLICK_OPEN_CELLS_OF_LINECOL", ROW_4_CLICKS, 4, -1));
    // HAND_NONE asks nothing of the player, so three ticks are enough to get through the first
    // step and reach the second.
    m.Ticks(3);
    ASSERT_EQ(m.Tutorial().currentStepIndex, 1);
    StartStep(m);
    m.match->HandleToggleSquare(4, 0);
    m.match->HandleToggleSquare(4, 1);
    m.Ticks(7);
    EXPECT_THAT(Describe(m.Drain()), ::testing::Contains("HAND_CLICK 4,2 GRASS"));
    const BivoTutorialManager* before = m.match->tutorialManager.get();
    m.match->RestartMatch();
    // The restart clears the board but keeps the same manager object, so references to it stay
    // valid and the script goes on at step 1.
    EXPECT_EQ(m.match->tutorialManager.get(), before);
    // The hand last pointed at (4, 2). (4, 0) is a different target, so the next search shows it
    // without the 0.9 s repeat wait.
    m.Ticks(7);
    EXPECT_EQ(m.Tutorial().currentStepIndex, 1);
    // The row is undecided again: the hand goes back to its first square at once.
    EXPECT_THAT(Describe(m.Drain()), ElementsAre("HEADER_HIGHLIGHT 4,-1", "HAND_CLICK 4,0 GRASS",
                                                 "SQUARE_HIGHLIGHT_SINGLE 4,0"));
}

TEST(TutorialManagerTest, ActionFactoriesFillOnlyTheirFields) {
    using A = BivoTutorialScreenAction;
    const auto code =
        BivoTutorialStepSeqCodeType::EASY_09_CLICK_PLACE_TENT_SINGLE_POSITION_FROM_COL;
    const A panel = A::BuildActionShowPanel(false, code);
    EXPECT_EQ(panel.actionType, BivoTutorialScreenActionType::SHOW_PANEL_OVERLAY);
    EXPECT_EQ(panel.seqCode, code);
    // -1 marks a line or column the action does not use, and GRASS is the target state when none
    // is given; code that reads an action must go by its type before using these fields.
    EXPECT_EQ(panel.refLineA, -1);
    EXPECT_EQ(panel.refColB, -1);
    EXPECT_EQ(panel.targetState, BivoSquareState::GRASS);
    EXPECT_FALSE(panel.multipleSquaresLines);
    EXPECT_EQ(A::BuildActionShowPanel(true, code).actionType,
              BivoTutorialScreenActionType::SHOW_PANEL_FULLSCREEN);
    const A click = A::BuildActionHandClick(code, 2, 3, BivoSquareState::TENT);
    EXPECT_EQ(click.targetState, BivoSquareState::TENT);
    EXPECT_EQ(click.refLineB, -1);
    const A drag = A::BuildActionHandDrag(code, 0, 1, 4, 1);
    EXPECT_EQ(Describe(drag), "HAND_DRAG 0,1 4,1");
    EXPECT_EQ(drag.targetState, BivoSquareState::GRASS);
    EXPECT_EQ(Describe(A::BuildActionHighlightHeader(code, -1, 4)), "HEADER_HIGHLIGHT -1,4");
    // Lines and columns are two parallel lists, one pair per square. Two lines with one column
    // leave a square without its column, so the factory throws instead of building the action.
    EXPECT_THROW(A::BuildActionHighlightMultipleSquares(code, {1, 2}, {3}), std::invalid_argument);
}

}  // namespace
}  // namespace bivo
