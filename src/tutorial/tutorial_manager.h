#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/current_match.h"
#include "model/types.h"
#include "platform/core/clock.h"
#include "platform/storage/resource_locator.h"
#include "tutorial/tutorial_screen_action.h"
#include "tutorial/tutorial_step_data.h"
#include "tutorial/tutorial_types.h"

namespace bivo {

// The tutorial of the first EASY board: a state machine over the script's steps. It draws
// nothing; each tick reads the match and queues screen actions, which the match screen takes
// out one per frame (GetAndConsumeNextAction) and carries out. A step ends by itself when the
// board reaches what the step asks for, so the player advances by doing what the hand shows.
//
// The manager belongs to its match (BivoCurrentMatch::tutorialManager) and must not outlive it.
// All times are real seconds since start-up, read from the clock it was built with.
class BivoTutorialManager {
public:
    static constexpr float HAND_CLICK_ANIM_TIME = 0.9f;
    static constexpr float HAND_DRAG_ANIM_TIME = 1.7f;
    // How long a HAND_NONE_DELAY step lasts after a DELAY_1S start.
    static constexpr float HAND_NONE_DELAY_TIME = 1.3f;
    static constexpr double NEVER_TIME = -999.0;
    static constexpr std::int32_t NO_ANIM_SQUARE = -99;

    BivoTutorialManager(BivoCurrentMatch& match, std::vector<BivoTutorialStepData> stepsParam,
                        const RealTimeClock& clock);
    BivoTutorialManager(const BivoTutorialManager&) = delete;
    BivoTutorialManager& operator=(const BivoTutorialManager&) = delete;

    // The EASY steps of the script, read from the resources; logs "Tutorial steps read: {n}" as
    // a development line. Script errors travel on (they fail the building of the match).
    static std::shared_ptr<BivoTutorialManager> BuildTutorialEasy(
        BivoCurrentMatch& match, const RealTimeClock& clock, const TextResourceSource& resources);

    // "tutorial_steps".
    static std::string GetStaticTutorialFilename() { return "tutorial_steps"; }
    // The steps of one difficulty from the script resource, in file order. A missing resource or
    // one that does not read (a line cut short, random bytes) gives no steps (logged as an error
    // once per read): the board then plays as a normal board.
    static std::vector<BivoTutorialStepData> ReadTutorialStepsData(
        BivoDifficultyType diffType, const TextResourceSource& resources);
    // The same from the script's text: cut at LF, short lines skipped, every other line a step.
    static std::vector<BivoTutorialStepData> ParseTutorialStepsText(std::string_view text,
                                                                    BivoDifficultyType diffType);

    // One tick of the state machine; the match screen calls it once per frame.
    void UpdateTickTutorialState();
    // The oldest queued action, taken out of the queue, or none.
    std::optional<BivoTutorialScreenAction> GetAndConsumeNextAction();
    // The script's own moves asked for since the last call (tents forced back to grass), for
    // the screen to post to its inbox: the script never changes the board itself.
    std::vector<BivoMove> TakeForcedMoves() { return std::exchange(forcedMoves_, {}); }
    // The step at currentStepIndex; std::out_of_range when there is none (before the first
    // tick, after the last step).
    const BivoTutorialStepData& GetCurrentStepData() const;
    void SetStepState(BivoTutorialCurrentStepState state) { currentStepState_ = state; }
    // Whether the script is over (the board plays on normally).
    bool IsTutorialOver() const {
        return currentStepIndex_ >= static_cast<std::int32_t>(steps_.size());
    }

    // Set by the match screen when the player closes the full-screen panel.
    bool hasClosedTutorialFullscreenPanel = false;
    // Seconds between two target searches of the click and open steps.
    const float TIME_PER_ANIM_LOOP_CHECK = 0.23f;

    // ---- Read access.
    BivoCurrentMatch& currentMatch;
    const std::vector<BivoTutorialStepData>& steps = steps_;
    const std::deque<BivoTutorialScreenAction>& pendingScreenActions = pendingScreenActions_;
    const std::int32_t& currentStepIndex = currentStepIndex_;
    const BivoTutorialCurrentStepState& currentStepState = currentStepState_;
    const double& lastStartedHandAnimTime = lastStartedHandAnimTime_;
    const double& lastStartedHandCheckTime = lastStartedHandCheckTime_;
    const std::int32_t& lastAnimHandLine = lastAnimHandLine_;
    const std::int32_t& lastAnimHandCol = lastAnimHandCol_;

private:
    std::vector<BivoMove> forcedMoves_;
    double Now() const { return clock_.GetRealTimeSinceStartup(); }
    void UpdateInitializeStep();
    void UpdateAdvanceToNextStep();

    // ---- Hand orchestration (tutorial_manager_hand.cpp).
    void UpdateOrchestrateHandAnimation();
    void UpdateHandDragOpenCellsOfLineOrCol(const BivoTutorialStepData& step, double now);
    void UpdateHandOpenCellsFarFromTrees(const BivoTutorialStepData& step, double now);
    void UpdateHandOpenCellsAdjacentToTent(const BivoTutorialStepData& step, double now);
    void UpdateHandClickPlaceTentsOfLineCol(const BivoTutorialStepData& step, double now);
    void UpdateHandClickOpenCellsOfLineCol(const BivoTutorialStepData& step, double now);
    // The squares of the step's row (refLine >= 0, left to right) or else of its column (top
    // to bottom), inside the board.
    std::vector<SquarePos> GetSquaresOfStepLineOrCol(const BivoTutorialStepData& step) const;
    // Whether a search is due (every TIME_PER_ANIM_LOOP_CHECK); when it is, it is recorded.
    bool IsLoopCheckDue(double now, double interval);
    // Whether a hand animation on the target may be queued now: the last one on it is older than
    // animTime, or it was on another square. When it may, it is recorded.
    bool TryRecordHandAnim(double now, double animTime, SquarePos target);
    void Queue(BivoTutorialScreenAction action) {
        pendingScreenActions_.push_back(std::move(action));
    }
    void QueueHighlightMultiple(BivoTutorialStepSeqCodeType seqCode,
                                const std::vector<SquarePos>& squares);
    // The hand opens the first of the squares and they all light up; with none left the step
    // is finished.
    void ShowHandOpeningSquares(const BivoTutorialStepData& step, double now,
                                const std::vector<SquarePos>& squares);
    // The step's row or column lights up and the hand taps its target square to the given
    // state; with no target left the step is finished.
    void ShowHandClickingInLineOrCol(const BivoTutorialStepData& step, double now,
                                     const std::optional<SquarePos>& target,
                                     BivoSquareState targetState);

    const RealTimeClock& clock_;
    std::vector<BivoTutorialStepData> steps_;
    std::deque<BivoTutorialScreenAction> pendingScreenActions_;
    std::int32_t currentStepIndex_ = -1;
    BivoTutorialCurrentStepState currentStepState_ = BivoTutorialCurrentStepState::INITIALIZING;
    double lastStartedHandAnimTime_ = NEVER_TIME;
    double lastStartedHandCheckTime_ = NEVER_TIME;
    std::int32_t lastAnimHandLine_ = NO_ANIM_SQUARE;
    std::int32_t lastAnimHandCol_ = NO_ANIM_SQUARE;
};

}  // namespace bivo
