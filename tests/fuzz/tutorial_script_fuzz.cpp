// A tutorial script read as the game reads it when the tutorial board opens: a script that does
// not read gives no steps (no tutorial) and never an error; the steps of a script that reads then
// run on the first easy board, with a player who follows the hand, without faults.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "model/board_raw.h"
#include "model/current_match.h"
#include "model/types.h"
#include "platform/core/clock.h"
#include "platform/core/game_error.h"
#include "tutorial/tutorial_manager.h"

namespace {

constexpr std::string_view TUTORIAL_BOARD_LINE =
    "1;1;5;5;5;3,2,5,10,16;2,1,0,2,0;2,0,2,0,1;4,7,0,15,17;;;";

void RunSteps(std::vector<bivo::BivoTutorialStepData> steps) {
    bivo::ManualClock clock;
    bivo::BivoMatchEnvironment env;
    env.clock = &clock;
    auto match = bivo::BivoCurrentMatch::BuildFromStatic(
        bivo::BivoStaticBoardRaw::BuildFromTextLine(TUTORIAL_BOARD_LINE, false), 0, env);
    bivo::BivoTutorialManager tutorial(*match, std::move(steps), clock);
    // A minute of frames at most; the player closes panels and taps where the hand points.
    for (int frame = 0; frame < 24 * 60 && !tutorial.IsTutorialOver(); ++frame) {
        tutorial.UpdateTickTutorialState();
        for (const auto& move : tutorial.TakeForcedMoves()) {
            match->ApplyMove(move);
        }
        if (auto action = tutorial.GetAndConsumeNextAction()) {
            using A = bivo::BivoTutorialScreenActionType;
            if (action->actionType == A::SHOW_PANEL_FULLSCREEN) {
                tutorial.hasClosedTutorialFullscreenPanel = true;
            } else if (action->actionType == A::HAND_CLICK ||
                       action->actionType == A::HAND_CLICK_OR_DRAG) {
                match->HandleToggleSquare(action->refLineA, action->refColA);
            } else if (action->actionType == A::HAND_DRAG) {
                match->SetOpenSquareIfClosed(action->refLineA, action->refColA);
                match->SetOpenSquareIfClosed(action->refLineB, action->refColB);
            }
        }
        clock.Advance(1.0 / 24.0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bivo::fuzz::QuietLogs();
    bivo::InMemoryTextResources resources;
    resources.Set(bivo::BivoTutorialManager::GetStaticTutorialFilename(),
                  std::string(reinterpret_cast<const char*>(data), size));
    for (bivo::BivoDifficultyType diff : bivo::BivoDifficultyTypeMethods::enumTypesArray) {
        std::vector<bivo::BivoTutorialStepData> steps;
        try {
            steps = bivo::BivoTutorialManager::ReadTutorialStepsData(diff, resources);
        } catch (const std::exception& e) {
            bivo::fuzz::Finding("reading the tutorial script", e);  // the board would not open
        }
        // Every step read from a script has known types: running it raises no error.
        RunSteps(std::move(steps));
    }
    return 0;
}
