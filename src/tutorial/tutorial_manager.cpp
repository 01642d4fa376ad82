/*
 * Turns the script text into a list of steps and plays them one after another, one state per tick.
 * A step starts in INITIALIZING, passes through SHOWING_FULLSCREEN_PANEL only when its panel
 * covers the screen, then runs the hand until it is FINISHED and the index moves on. What the
 * player should see leaves through a first-in, first-out action queue. The closing of a
 * full-screen panel comes back through a public flag, which is cleared for each new step.
 */
#include "tutorial/tutorial_manager.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "platform/core/format.h"
#include "platform/core/game_error.h"
#include "platform/core/log.h"

namespace bivo {

// An empty step list is accepted: the first tick moves the index from -1 to 0, which equals the
// size, so the tutorial is over at once.
BivoTutorialManager::BivoTutorialManager(BivoCurrentMatch& match,
                                         std::vector<BivoTutorialStepData> stepsParam,
                                         const RealTimeClock& clock)
    : currentMatch(match), clock_(clock), steps_(std::move(stepsParam)) {}

std::shared_ptr<BivoTutorialManager> BivoTutorialManager::BuildTutorialEasy(
    BivoCurrentMatch& match, const RealTimeClock& clock, const TextResourceSource& resources) {
    std::vector<BivoTutorialStepData> easySteps =
        ReadTutorialStepsData(BivoDifficultyType::EASY, resources);
    // The size is logged before the next statement moves the list away.
    Log::Dev(FormatComposite("Tutorial steps read: {0}", easySteps.size()));
    return std::make_shared<BivoTutorialManager>(match, std::move(easySteps), clock);
}

std::vector<BivoTutorialStepData> BivoTutorialManager::ReadTutorialStepsData(
    BivoDifficultyType diffType, const TextResourceSource& resources) {
    const std::optional<std::string> text = resources.LoadTextResource(GetStaticTutorialFilename());
    if (!text) {
        Log::Error("Tutorial - script not found: " +
                   resources.DescribeResource(GetStaticTutorialFilename()));
        return {};
    }
    // The result is all or nothing: steps collected before a throwing line are lost with the
    // parser's local list.
    try {
        return ParseTutorialStepsText(*text, diffType);
    } catch (const std::exception& e) {
        // A script that does not read means no tutorial, as a missing one does.
        Log::Error("Tutorial - script does not read, the board plays without its tutorial: " +
                   Log::Escape(e.what()));
        return {};
    }
}

std::vector<BivoTutorialStepData> BivoTutorialManager::ParseTutorialStepsText(
    std::string_view text, BivoDifficultyType diffType) {
    std::vector<BivoTutorialStepData> result;
    std::size_t start = 0;
    // For "a\nb" (size 3) the pieces are 0-1 and 2-3, then start becomes 4 and the loop ends. With
    // <=, text ending in LF also yields a last empty piece; substr accepts a start equal to the
    // size.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::optional<BivoTutorialStepData> step =
            BivoTutorialStepData::BuildFromTextLine(text.substr(start, end - start));
        if (step && step->diffType == diffType) {
            result.push_back(*step);
        }
        start = end + 1;
    }
    return result;
}

const BivoTutorialStepData& BivoTutorialManager::GetCurrentStepData() const {
    if (currentStepIndex_ < 0 || currentStepIndex_ >= static_cast<std::int32_t>(steps_.size())) {
        throw std::out_of_range("No current tutorial step");
    }
    return steps_[static_cast<std::size_t>(currentStepIndex_)];
}

std::optional<BivoTutorialScreenAction> BivoTutorialManager::GetAndConsumeNextAction() {
    if (pendingScreenActions_.empty()) {
        return std::nullopt;
    }
    // GCC 12 wrongly warns that the moved optional square lists may be uninitialised.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
    std::optional<BivoTutorialScreenAction> next(std::move(pendingScreenActions_.front()));
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    // The move has to come first, because pop_front destroys the front element.
    pendingScreenActions_.pop_front();
    return next;
}

void BivoTutorialManager::UpdateTickTutorialState() {
    // The first tick does not return here, so it also initializes step 0.
    if (currentStepIndex_ < 0) {
        currentStepIndex_ = 0;
        currentStepState_ = BivoTutorialCurrentStepState::INITIALIZING;
    }
    // This guards the step handlers, since GetCurrentStepData throws past the last step.
    if (IsTutorialOver()) {
        return;
    }
    // One handler runs per tick, so a state set here takes effect on the next tick.
    switch (currentStepState_) {
        case BivoTutorialCurrentStepState::INITIALIZING:
            UpdateInitializeStep();
            break;
        case BivoTutorialCurrentStepState::SHOWING_FULLSCREEN_PANEL:
            // The flag alone is not enough: the queue must also have been emptied, which includes
            // this step's own show action.
            if (pendingScreenActions_.empty() && hasClosedTutorialFullscreenPanel) {
                currentStepState_ = BivoTutorialCurrentStepState::EXECUTING_HAND;
            }
            break;
        case BivoTutorialCurrentStepState::EXECUTING_HAND:
            UpdateOrchestrateHandAnimation();
            break;
        case BivoTutorialCurrentStepState::FINISHED:
            UpdateAdvanceToNextStep();
            break;
    }
}

void BivoTutorialManager::UpdateInitializeStep() {
    const BivoTutorialStepData& step = GetCurrentStepData();
    switch (step.panelType) {
        case BivoTutorialStepPanelType::DELAY_1S:
            // Gives a timed step its starting moment; the other panel types leave the time as it
            // was.
            lastStartedHandAnimTime_ = Now();
            currentStepState_ = BivoTutorialCurrentStepState::EXECUTING_HAND;
            break;
        case BivoTutorialStepPanelType::PANEL_OVERLAY:
            Queue(BivoTutorialScreenAction::BuildActionShowPanel(false, step.seqCode));
            // An overlay does not wait to be closed, so the hand starts on the next tick.
            currentStepState_ = BivoTutorialCurrentStepState::EXECUTING_HAND;
            break;
        case BivoTutorialStepPanelType::PANEL_FULLSCREEN:
            Queue(BivoTutorialScreenAction::BuildActionShowPanel(true, step.seqCode));
            currentStepState_ = BivoTutorialCurrentStepState::SHOWING_FULLSCREEN_PANEL;
            break;
        default:
            throw GameError(FormatComposite("Unknown tutorial panel type: {0}",
                                            static_cast<std::int32_t>(step.panelType)));
    }
    // A close reported before this step began must not count for its panel.
    hasClosedTutorialFullscreenPanel = false;
}

void BivoTutorialManager::UpdateAdvanceToNextStep() {
    // With 3 steps the index goes from 2 to 3 after the last one, which makes IsTutorialOver true.
    // Actions still queued are kept.
    ++currentStepIndex_;
    currentStepState_ = BivoTutorialCurrentStepState::INITIALIZING;
    hasClosedTutorialFullscreenPanel = false;
    // These values match no recent time and no board square, so the previous step's animation
    // cannot hold back the first one of the new step, even on the same square.
    lastStartedHandAnimTime_ = NEVER_TIME;
    lastAnimHandLine_ = NO_ANIM_SQUARE;
    lastAnimHandCol_ = NO_ANIM_SQUARE;
}

}  // namespace bivo
