#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/board_raw.h"
#include "model/current_match.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/storage/resource_locator.h"
#include "tutorial/tutorial_factory.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_screen_action.h"

namespace bivo::test {

// The first easy board, as shipped:
//      c0 c1 c2 c3 c4
//  r0   #  .  T  T  #    2
//  r1   T  .  #  .  .    1
//  r2   T  .  .  .  .    0
//  r3   #  T  #  .  .    2
//  r4   .  .  .  .  .    0
//       2  0  2  0  1      (T tree, # tent of the answer)
inline constexpr const char* TUTORIAL_BOARD_LINE =
    "1;1;5;5;5;3,2,5,10,16;2,1,0,2,0;2,0,2,0,1;4,7,0,15,17;;;";

inline constexpr double FRAME = 1.0 / 24.0;

// A tutorial match on the first easy board with its own clock and a script given as text (or,
// with useShippedScript, the game's own resource).
struct TutorialMatch {
    ManualClock clock{100.0};
    SeededRandom random{3};
    InMemoryTextResources resources;
    std::unique_ptr<ResourceLocator> shipped;
    std::unique_ptr<BivoCurrentMatch> match;

    explicit TutorialMatch(const std::string& script, const char* boardLine = TUTORIAL_BOARD_LINE) {
        resources.Set("tutorial_steps", script);
        Build(resources, boardLine);
    }
    struct Shipped {};
    explicit TutorialMatch(Shipped) {
        shipped = std::make_unique<ResourceLocator>();
        Build(*shipped, TUTORIAL_BOARD_LINE);
    }

    BivoTutorialManager& Tutorial() { return *match->tutorialManager; }
    // One tick (its forced moves applied, as the match screen does), then the clock moves on
    // by a frame.
    void Tick() {
        Tutorial().UpdateTickTutorialState();
        for (const BivoMove& move : Tutorial().TakeForcedMoves()) {
            match->ApplyMove(move);
        }
        clock.Advance(FRAME);
    }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) {
            Tick();
        }
    }
    // Whether the step at this index has finished (or the script has moved past it).
    bool IsStepOver(int index) {
        const BivoTutorialManager& t = Tutorial();
        return t.currentStepIndex > index ||
               (t.currentStepIndex == index &&
                t.currentStepState == BivoTutorialCurrentStepState::FINISHED);
    }
    // Takes every queued action out.
    std::vector<BivoTutorialScreenAction> Drain() {
        std::vector<BivoTutorialScreenAction> out;
        while (auto a = Tutorial().GetAndConsumeNextAction()) {
            out.push_back(std::move(*a));
        }
        return out;
    }
    // Taps a square until it reaches the state.
    void TapUntil(int line, int col, BivoSquareState state) {
        for (int i = 0; i < 3 && match->GetSquareState(line, col) != state; ++i) {
            match->HandleToggleSquare(line, col);
        }
    }

private:
    void Build(const TextResourceSource& source, const char* boardLine) {
        BivoMatchEnvironment env;
        env.clock = &clock;
        env.random = &random;
        env.buildTutorialManager = MakeTutorialManagerBuilder(clock, source);
        match = BivoCurrentMatch::BuildFromStatic(
            BivoStaticBoardRaw::BuildFromTextLine(boardLine, false), 0, env);
    }
};

// One script line "EASY;PANEL;HAND;CODE;line;col;;".
inline std::string StepLine(const std::string& panel, const std::string& hand,
                            const std::string& code, int line, int col) {
    return "EASY;" + panel + ";" + hand + ";" + code + ";" + std::to_string(line) + ";" +
           std::to_string(col) + ";;\n";
}

// An action shown compactly for comparisons: "HAND_CLICK 4,0 GRASS", "SQUARE_HIGHLIGHT_MULTIPLE
// 0,1 1,1".
std::string Describe(const BivoTutorialScreenAction& action);
std::vector<std::string> Describe(const std::vector<BivoTutorialScreenAction>& actions);

}  // namespace bivo::test
