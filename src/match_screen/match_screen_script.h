#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "match_screen/assistant_host.h"
#include "match_screen/back_key_chain.h"
#include "match_screen/board_view_host.h"
#include "match_screen/board_views.h"
#include "match_screen/camera_host.h"
#include "match_screen/hint_sequence.h"
#include "match_screen/issue_display.h"
#include "match_screen/match_command.h"
#include "match_screen/match_services.h"
#include "match_screen/panels_host.h"
#include "match_screen/tutorial_host.h"
#include "model/hint_data.h"
#include "model/match_move.h"
#include "model/types.h"
#include "model/validation_issue.h"
#include "platform/core/random.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/node_template.h"
#include "platform/scene/sequence_slot.h"
#include "services/board_palette.h"
#include "tutorial/tutorial_types.h"

namespace bivo {

class BivoBoardKeyboardScript;
class BivoCurrentMatch;
class BivoHeaderSquareScript;
class BivoInnerSquareScript;
class BivoMatchAssistantOverlayScript;
class BivoNextStepScript;
class BivoMatchCameraScript;
class BivoMatchPanelsScript;
class BivoToastScript;
class BivoMatchTutorialScript;
class BivoMatchTouchReaderRaw;
class Button;
class Node;

// One square waiting for its delayed validation.
struct BivoScreenValidateDelayed {
    std::int32_t validateLine = 0;
    std::int32_t validateCol = 0;
    float willValidateAtTime = 0.0f;
};

// The controller of the match screen: it builds the square and header views of the match in
// progress, turns taps into moves of the match, refreshes the views that changed, validates
// changed squares after a short delay, saves on a fixed cadence, undoes and restarts, and runs the
// end of the match. Its per-frame tick is the screen's main loop. The views, the camera, the
// panels, the assistant and the tutorial's side reach it through the narrow hosts they need.
class BivoMatchScreenScript : public Behaviour,
                              public BivoBoardViewHost,
                              public BivoMatchCameraHost,
                              public BivoMatchPanelsHost,
                              public BivoAssistantHost,
                              public BivoTutorialHost,
                              public BivoHintSequenceHost {
public:
    static constexpr float TIME_DELAY_VALIDATION = 0.7f;
    static constexpr float TIME_PER_VALIDATION_SHOW = 3.0f;
    static constexpr float TIME_FIRST_SAVE = 20.0f;
    static constexpr float TIME_SAVE_AFTER_CHANGE = 10.0f;
    static constexpr float TIME_SAVE_IDLE = 55.0f;
    static constexpr float MATCH_END_STARS_SECONDS = 1.3f;
    static constexpr float MATCH_END_FADE_SECONDS = 1.8f;

    explicit BivoMatchScreenScript(std::unique_ptr<BivoMatchServices> services,
                                   std::uint64_t randomSeed = 0);
    ~BivoMatchScreenScript() override;

    BivoMatchServices& GetServices() const override { return *services_; }
    BivoCurrentMatch* GetCurrentMatch() const override;
    RandomSource& GetRandom() override { return random_; }

    // Time guards. Taps wait this long after the squares' start wave began, so that a tap that
    // opened the board does not also change a square.
    static constexpr float TIME_GUARD_AFTER_BOARD_APPEARS = 0.1f;
    // Taps and the error sound wait this long after a hint's last change, so a hint is watched
    // to its end and no tap lands in its squares.
    static constexpr float TIME_GUARD_AFTER_HINT = 0.6f;
    // After a validation pass the next issue shows this much sooner than the usual period
    // (TIME_PER_VALIDATION_SHOW), so what the pass found is not long in coming.
    static constexpr float TIME_VALIDATION_SHOW_HEAD_START = 1.2f;
    // The top bar's tents count is checked at most this often.
    static constexpr float TIME_CHECK_TENTS_COUNT = 1.2f;
    // The error sound is not repeated for the same shown issue within this time.
    static constexpr float TIME_ERROR_SOUND_SAME_ISSUE_GAP = 30.0f;
    // After a change, a board unsaved for longer than this is saved within a second.
    static constexpr float TIME_SAVE_SOON_WHEN_UNSAVED = 60.0f;
    static constexpr float TIME_SAVE_SOON = 1.0f;
    // Delays of a tap's refresh of the balloons, and of the error sound after a row or column
    // count turned wrong.
    static constexpr float TIME_DELAY_REFRESH_SQUARE_AFTER_CLICK = 0.5f;
    // A header fill shows its squares one after another: the first this long after the tap, each
    // next one that much later.
    static constexpr float TIME_HEADER_FILL_FIRST_SQUARE = 0.05f;
    static constexpr float TIME_HEADER_FILL_PER_SQUARE = 0.04f;

    // ---- Commands. Every change of the board is a command posted to the screen's inbox; the
    // tick drains it at one point (after the timed sources have posted theirs), passes each
    // command through the gate (command_gate.h) and applies it (match_screen_commands.cpp).
    void PostCommand(BivoMatchCommand command) override { inbox_.Post(std::move(command)); }
    // The epoch of the match on the screen: a restart bumps it, and a command posted for an
    // older one is dropped (a sequence posts with the epoch it started in).
    std::uint32_t GetCommandEpoch() const override { return inbox_.Epoch(); }
    void PostCommandForEpoch(BivoMatchCommand command, std::uint32_t epoch) override {
        inbox_.PostForEpoch(std::move(command), epoch);
    }
    std::size_t CountPendingCommands() const { return inbox_.Size(); }

    // ---- Taps and moves: each posts its command (applied in this frame's tick when posted
    // before it, as the pointer, the keys and the buttons are).
    void HandleClickAtWorld(float worldPosX, float worldPosY);
    void HandleClickAtLineCol(int clickedLine, int clickedCol);
    void HandleClickOnHeaderIfApplicable(int clickedLine, int clickedCol);
    // A square takes a state at once, as one move (the keyboard's G and T).
    void HandleSetSquareAtLineCol(int line, int col, BivoSquareState state);
    // "Do it" of the next step: its squares (and link) as one move, posted to the inbox.
    void ApplyNextStepMove(const BivoMove& move);
    // A right-click steps a square backwards through the tap's cycle as one move.
    void HandleRightClickAtWorld(float worldPosX, float worldPosY);
    // A drag passing over a square: opens it if unknown, in the undo group of the drag (dragId).
    void OpenSquareIfClosed(int refLine, int refCol, int dragId = BivoMove::NO_DRAG);
    // A link drag between a tree and a tent.
    void HandleLinkDrag(int treeLine, int treeCol, BivoLinkDirectionType direction);
    // Queues what a move (or an undo) changed: trees that lost their link and every other
    // changed square and tree at once, with no balloon delay.
    void ShowMoveResult(const BivoMoveResult& result);

    // ---- Refreshes.
    // Queues a square's view for refresh (dueTime < 0: in this frame's tick). A delay above 0
    // also makes it the square that blinks before it changes. One entry per square: the earliest
    // due time stays.
    void AddPendingRefreshSquare(int line, int col, float delayTime, float dueTime = -999.0f,
                                 bool playsOpenSound = false);
    // The error sound's due time: the later of a pending one and now + delay.
    void SetPendingPlayErrorSound(float delayTime) override;
    bool IsPendingPlayErrorSoundNow();
    void RefreshScreenDueToSquareChanged(int clickedLine, int clickedCol, float balloonDelayTime);
    void AddPendingSquareValidation(int clickedLine, int clickedCol);
    void SetPendingRefreshAllBallons(float balloonDelayTime) override;
    void RefreshAllBalloons();
    BivoInnerSquareScript* GetInnerSquareScript(int refLine, int refCol) const override;
    // Hands the camera what the bars, the assistant, the move buttons and the advert strip
    // leave free of the screen (every frame; free_area_screen.cpp).
    void UpdateCameraFreeArea() override;

    // ---- Top bar, restart, leaving.
    // Undo and restart post their commands; either stops a hint that runs (the squares it set so
    // far stay; an undo then takes back its newest step). The menu stops it too.
    void HandleClickTopBarUndo();
    // Puts back what the last undo took (Ctrl+Y, Ctrl+Shift+Z, the button beside undo).
    void HandleClickTopBarRedo();
    void HandleClickTopBarOpenMenu();
    // The top bar's assistant button: opens or closes the assistant bar, except on a finished
    // board and on the tutorial board (where the bar carries the tutorial's words).
    void HandleClickTopBarHint();
    void ExecuteRestartMatch() override;
    void ExitMatchScreen() override;

    // ---- Headers.
    void RecalculateFloatingHeaderPositions() override;
    bool ShouldShowHeaderSeqNum() const override;
    bool IsCurrentIssue(BivoValidationIssueType issueType, int lineIndex,
                        int colIndex) const override;

    // ---- Entry points of the panels, assistant, issue display and tutorial (each forwards to
    // its behaviour: docs/match_screen.md).
    void ShowPanelSettings();
    void RefreshAssistantPanel() override;
    void HideAllPanels() override;
    bool IsAnyPanelVisible() const override;
    bool IsAnimatingHintRightNow() const override;
    // ---- Issue display and hint sequence (issue_display.h, hint_sequence.h).
    void ShowValidationIssueAnimation(
        std::shared_ptr<BivoValidationIssueData> issueToShow) override;
    void ShowNextPrevValidationIssue(bool isNext) override;
    void ShowHintAnimationAndOpenSquares(BivoHintData refHint) override;
    // The tutorial's side of the screen (its panels, hand, flashes and gates).
    BivoMatchTutorialScript& Tutorial() const { return *tutorialScript; }

    // ---- Palette (board_palette_screen.cpp): the colours every view of the board reads.
    const BivoBoardPalette& GetPalette() const override { return views_.GetPalette(); }
    // Draws the whole board in another palette at once: squares, links, balloons, counts, the
    // title and the background.
    void ApplyBoardPalette(BivoPaletteType type) override;

    bool IsAnyHeaderIncorrect() const;
    bool IsShowingBigStar() const;

    // ---- Views, as built for the board (one inner square per square, one count per line and
    // column, fixed and floating).
    std::size_t CountInnerSquares() const { return views_.InnerSquares().size(); }
    const std::vector<BivoHeaderSquareScript*>& GetHeaderLinesSquares() const override {
        return views_.HeaderLines();
    }
    const std::vector<BivoHeaderSquareScript*>& GetHeaderColsSquares() const override {
        return views_.HeaderCols();
    }
    const std::vector<BivoHeaderSquareScript*>& GetFloatingHeaderLinesSquares() const override {
        return views_.FloatingHeaderLines();
    }
    const std::vector<BivoHeaderSquareScript*>& GetFloatingHeaderColsSquares() const override {
        return views_.FloatingHeaderCols();
    }
    // The views and their bookkeeping (board_views.h).
    BivoBoardViews& Views() { return views_; }
    const BivoBoardViews& Views() const { return views_; }

    // ---- State the other parts of the screen read or tell (times are real-time clock values).
    // Views waiting for their refresh, and squares waiting for their validation.
    std::size_t CountPendingSquareRefreshes() const { return views_.CountPendingRefreshes(); }
    std::size_t CountPendingSquareValidations() const { return pendingRunSquareValidation_.size(); }
    // Seconds since the board was loaded or restarted (the squares' opening wave reads it).
    float GetTimeSinceLoadOrRestart() const override { return totalTimeSinceLastLoadOrRestart_; }
    // The undo button's state is looked at again in the next tick.
    void RequestUndoButtonRefresh() { isPendingRefreshUndo_ = true; }
    // Whether every square's balloon is waiting to be refreshed (a square leaves its own alone).
    bool IsAllBalloonsRefreshPending() const override {
        return views_.IsAllBalloonsRefreshPending();
    }
    // The squares' opening wave started now: taps wait for TIME_GUARD_AFTER_BOARD_APPEARS.
    void MarkSquaresOpeningNow() override { initializingSquaresAnimTime_ = Now(); }
    // A hint's animation runs now: taps wait for TIME_GUARD_AFTER_HINT after its last frame.
    void MarkHintAnimationActiveNow() override { lastHintAnimationActiveTime_ = Now(); }
    float GetLastHintAnimationActiveTime() const { return lastHintAnimationActiveTime_; }
    bool IsFloatingColHeadersShown() const { return views_.IsFloatingColHeadersShown(); }
    // The drag controls' overlay fades towards shown (1) or hidden (0).
    bool AreDragControlsShown() const override { return targetDragControlsOverlayAlpha_ >= 0.9f; }
    void SetDragControlsShown(bool shown) override {
        targetDragControlsOverlayAlpha_ = shown ? 1.0f : 0.0f;
    }
    float GetDragControlsOverlayTarget() const override { return targetDragControlsOverlayAlpha_; }
    // How often the screen has run the end of a match (at most once).
    int GetMatchEndRunCount() const { return matchEndRunCount_; }

    // Where the floating row counts stand (world x) and the floating column counts (world y);
    // -999 before the first placement.
    float GetFloatingLineX() const override { return views_.GetFloatingLineX(); }
    float GetFloatingColY() const override { return views_.GetFloatingColY(); }
    // The counts' sequence numbers show while a finger drags, while an issue or a hint is shown,
    // and on the tutorial board (ShouldShowHeaderSeqNum).
    void SetHeaderSeqNumShownForDrag(bool shown) { views_.seqNumShownForDrag = shown; }
    void SetHeaderSeqNumShownForIssue(bool shown) { views_.seqNumShownForIssue = shown; }
    bool IsHeaderSeqNumShownForDrag() const { return views_.seqNumShownForDrag; }
    bool IsHeaderSeqNumShownForPinch() const { return views_.seqNumShownForPinch; }
    bool IsHeaderSeqNumShownForIssue() const { return views_.seqNumShownForIssue; }
    // The validation issue the assistant's bar shows (none: no issue selected).
    const std::shared_ptr<BivoValidationIssueData>& GetCurrentShowingValidationIssue()
        const override {
        return issues_.Current();
    }
    void SetCurrentShowingValidationIssue(std::shared_ptr<BivoValidationIssueData> issue) override {
        issues_.SetCurrent(std::move(issue));
    }
    // The explanation written for an issue when it was last shown (empty: not shown yet).
    const std::string& GetValidationIssueText(const BivoValidationIssueData& issue) const override;

    // ---- The nodes and companions the hosts hand out.
    Node* GetPanelsContainer() const override { return linkContainerPanels; }
    Node* GetSettingsPanel() const override { return linkPanelSettings; }
    Node* GetTopBarRect() const override { return linkTopBarPanelRT; }
    Node* GetBottomBannerRect() const override { return linkBottomBannerRT; }
    Node* GetWorldSquaresContainer() const override { return linkWorldContainerSquares; }
    BivoMatchCameraScript* GetCameraScript() const override { return cameraScript; }
    BivoMatchAssistantOverlayScript* GetAssistantScript() const override { return assistantScript; }

    // ---- Layout links (set by the screen layout).
    Node* linkWorldContainerSquares = nullptr;
    Node* linkMatchBkg = nullptr;
    Node* linkWorldDiffNameAndNumber = nullptr;
    Node* linkFloatingHeadersCorner = nullptr;
    Node* linkBigStarForMatchEnd = nullptr;
    Node* linkMatchEndAnimNumCoinsIcon = nullptr;
    Node* linkMatchEndAnimNumCoinsText = nullptr;
    Node* linkTopBarPanelRT = nullptr;
    Node* linkTopBarSubpanelInfo = nullptr;
    Node* linkTopBarTentsTreesCountText = nullptr;
    Button* linkTopBarButtonUndo = nullptr;
    Button* linkTopBarButtonRedo = nullptr;
    Node* linkContainerPanels = nullptr;
    Node* linkPanelSettings = nullptr;
    Node* linkClockText = nullptr;
    Node* linkBottomBannerRT = nullptr;
    BivoToastScript* linkToastScript = nullptr;
    NodeTemplate playSquareTemplate;
    NodeTemplate treeSquareTemplate;
    NodeTemplate headerTemplate;

    // Companions on the same node (found when the screen object is created).
    BivoMatchCameraScript* cameraScript = nullptr;
    BivoMatchAssistantOverlayScript* assistantScript = nullptr;
    // The panels, top bar extras and drag controls (set by the panels layout).
    BivoMatchPanelsScript* panelsScript = nullptr;
    // The tutorial's side of the screen (set when the screen is built).
    BivoMatchTutorialScript* tutorialScript = nullptr;
    // The board by keyboard (set by the screen layout).
    BivoBoardKeyboardScript* keyboardScript = nullptr;
    BivoNextStepScript* nextStepScript = nullptr;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The inbox's drain and what each command does (match_screen_commands.cpp).
    // The frame's board gestures, each posted as its command (a tap, a drag's square or link, a
    // right-click).
    void PostBoardGestures();
    void DrainInbox();
    bool IsCommandAllowed(const BivoMatchCommand& command) const;
    bool IsAllowedByTutorial(const BivoMatchCommand& command) const;
    void ApplyCommand(const BivoMatchCommand& command);
    void ApplyHeaderFill(bool isLine, int index);
    void ApplyUndo();
    void ApplyRedo();
    void ApplyRestart();
    void ApplyValidation(int line, int col);
    void PlaySoundOfMove(const BivoMatchCommand& command, const BivoMoveResult& result);
    // The one place where a move's result becomes refreshes of the board's views.
    void QueueViewsOfMove(const BivoMatchCommand& command, const BivoMoveResult& result);
    void PostDueValidations();
    void StopHint();
    // The palette chosen in the settings, before the views are built.
    void ReadStoredBoardPalette();

    void FindAndSetupCompanions();
    void BuildWorldViews();
    void SetWorldTitle();
    void UpdatePeriodicSave();
    void SaveOnGoingToBackground();
    void UpdatePendingRefreshSquares();
    // The back key: one chain of what can be open, topmost first (back_key_chain.h).
    void BuildBackKeyChain();
    void UpdateBackKey();
    void RunMatchEnd();
    Sequence AnimateBigStarMatchEnd();

    // Steps that belong to the panels, assistant, issue display and tutorial.
    void UpdateDragControlsOverlayFade();
    void UpdateTopBarTentsCount();
    void UpdateReShowValidationIssue();
    void UpdateErrorSound();
    void UpdateBannerHeight();
    void HideBottomBarAssistant();
    void HandleClickCloseAssistant();

    float Now() const;
    float FrameTime() const;
    float GetCanvasHeight() const;
    float GetTopBarHeight() const;

    BivoMatchInbox inbox_;
    BivoBoardViews views_;
    BivoBackKeyChain backKeyChain_;
    std::vector<BivoMatchCommand> draining_;
    // The hint that runs, if any (hint_sequence.h).
    BivoHintSequence hints_{*this, *this, views_};
    // The issue shown and its explanation (issue_display.h).
    BivoIssueDisplay issues_{views_};

    // The controller's own state (times are real-time clock values; -999 = never).
    std::vector<BivoScreenValidateDelayed> pendingRunSquareValidation_;
    float totalTimeSinceLastLoadOrRestart_ = 0.0f;
    bool isPendingRefreshUndo_ = true;
    float initializingSquaresAnimTime_ = -999.0f;
    float lastHintAnimationActiveTime_ = -999.0f;
    float targetDragControlsOverlayAlpha_ = 0.0f;
    int matchEndRunCount_ = 0;
    float isPendingPlayErrorSoundTime_ = -999.0f;
    float isPendingSaveAtTime_ = -999.0f;
    float lastSaveTime_ = -999.0f;
    float lastCheckShowValidationErrorsTime_ = -999.0f;
    float lastCheckErrorSoundTime_ = -99.0f;
    std::int64_t lastPlayedHintErrorForIssueKey_ = 0;
    float lastPlayedHintErrorForIssueTime_ = -99.0f;
    float lastCheckShowHideTopBarTentsCountTime_ = -999.0f;
    float lastUpdateBannerHeightTime_ = -999.0f;
    float lastBannerFactor_ = 0.0f;  // the banner's share of the screen at the last check
    bool shouldTentsCountPanelBeVisibleByCount_ = false;
    bool shouldTentsCountPanelBeHiddenByFloatingHeader_ = false;
    // The board's pointer: the recognisers of taps, drags, pinches and the wheel, in one order.
    BivoMatchTouchReaderRaw* touchReader_ = nullptr;
    std::unique_ptr<BivoMatchServices> services_;
    BivoCurrentMatch* match_ = nullptr;
    SeededRandom random_;
    bool hasStarted_ = false;
    bool hasLeftScreen_ = false;
};

}  // namespace bivo
