/*
 * Runs the match screen from its start to the return to the board list. Awake only looks up the
 * companions; Start fetches the match, wires camera and touch hooks, builds the views and sets
 * hasStarted_ last, which opens the per-frame tick. Update then works in a fixed order: posted
 * commands change the board, and later steps save, refresh squares, and update counts, sounds and
 * banner. A changed square comes back through RefreshScreenDueToSquareChanged, which only sets due
 * times and flags for those steps, or hands over to RunMatchEnd once the board is solved.
 */
#include "match_screen/match_screen_script.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "input/match_touch_reader_raw.h"
#include "match_screen/assistant_overlay_script.h"
#include "match_screen/board_keyboard_script.h"
#include "match_screen/header_square_script.h"
#include "match_screen/inner_square_script.h"
#include "match_screen/match_camera_script.h"
#include "match_screen/match_time.h"
#include "match_screen/panels_script.h"
#include "match_screen/toast_script.h"
#include "match_screen/tutorial_actions_script.h"
#include "model/current_match.h"
#include "model/util.h"
#include "platform/core/log.h"
#include "platform/device/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "services/scene_names.h"

namespace bivo {

// Takes ownership of the services. A seed of 0 means no fixed seed: the generator is then built
// with its own default, and any other value is handed to it as given.
BivoMatchScreenScript::BivoMatchScreenScript(std::unique_ptr<BivoMatchServices> services,
                                             std::uint64_t randomSeed)
    : services_(std::move(services)),
      random_(randomSeed != 0 ? SeededRandom(randomSeed) : SeededRandom()) {}

BivoMatchScreenScript::~BivoMatchScreenScript() = default;

float BivoMatchScreenScript::Now() const {
    return MatchNow(*this);
}
float BivoMatchScreenScript::FrameTime() const {
    return MatchFrameTime(*this);
}

// Asks the services afresh at each call, unlike match_, which keeps the match found in Start.
// Comparing the two tells whether the screen's match is still the current one.
BivoCurrentMatch* BivoMatchScreenScript::GetCurrentMatch() const {
    return services_ != nullptr ? services_->GetCurrentMatch() : nullptr;
}

void BivoMatchScreenScript::Awake() {
    FindAndSetupCompanions();
}

// Runs twice. From Awake match_ is not set yet, so only the two sibling behaviours are looked up;
// Start calls again once it has the match, and then the camera, the reader and the hooks are set
// up.
void BivoMatchScreenScript::FindAndSetupCompanions() {
    Node& node = GetNode();
    cameraScript = node.GetBehaviour<BivoMatchCameraScript>();
    touchReader_ = node.GetBehaviour<BivoMatchTouchReaderRaw>();
    if (match_ == nullptr) {
        return;
    }
    Camera* camera = &GetEngine().GetCamera();
    if (cameraScript != nullptr) {
        cameraScript->Setup(match_, this, camera, linkMatchBkg);
    }
    if (touchReader_ == nullptr) {
        return;
    }
    touchReader_->Setup(match_, camera);
    BivoPinchHooks pinchHooks;
    BivoDragHooks dragHooks;
    // Without a camera script the movement and zoom hooks stay empty, while the header number and
    // usage hooks below are still set.
    if (cameraScript != nullptr) {
        pinchHooks.moveCameraByDelta = [this](Vec2 delta) {
            cameraScript->MoveCameraByDelta(delta, BivoZoomDragChangeSource::FROM_WORLD_TOUCH);
        };
        pinchHooks.addDeltaZoomToCamera = [this](float delta) {
            cameraScript->AddDeltaZoomToCamera(delta, BivoZoomDragChangeSource::FROM_WORLD_TOUCH);
        };
        pinchHooks.addDeltaZoomAtScreenPoint = [this](float delta, Vec2 screenPoint) {
            cameraScript->AddDeltaZoomAtScreenPoint(delta, screenPoint,
                                                    BivoZoomDragChangeSource::FROM_WORLD_TOUCH);
        };
        // Copied while pinchHooks still holds the function: the same goes for the mouse hooks
        // below, and both copies must come before pinchHooks is moved into the reader.
        dragHooks.moveCameraByDelta = pinchHooks.moveCameraByDelta;
    }
    // Pinch and drag have a flag each, so that the end of one gesture does not hide the header
    // numbers the other still asks for.
    pinchHooks.setShowHeaderSeqNumDueToDrag = [this](bool on) { views_.seqNumShownForPinch = on; };
    dragHooks.setShowHeaderSeqNumDueToDrag = [this](bool on) { views_.seqNumShownForDrag = on; };
    pinchHooks.setHasUsedTwoFingerToZoom = [this] { services_->SetHasUsedTwoFingerToZoom(); };
    pinchHooks.setHasUsedTwoFingerToDrag = [this] { services_->SetHasUsedTwoFingerToDrag(); };
    BivoMouseHooks mouseHooks;
    mouseHooks.moveCameraByDelta = pinchHooks.moveCameraByDelta;
    mouseHooks.setShowHeaderSeqNumDueToDrag = dragHooks.setShowHeaderSeqNumDueToDrag;
    touchReader_->SetMouseHooks(std::move(mouseHooks));
    touchReader_->SetPinchHooks(std::move(pinchHooks));
    touchReader_->SetDragHooks(std::move(dragHooks));
}

// ---------------------------------------------------------------------------------------------
// Screen start

void BivoMatchScreenScript::Start() {
    match_ = GetCurrentMatch();
    if (match_ == nullptr) {
        // Reached without choosing a board.
        GetEngine().LoadScene(SCENE_MAIN_MENU);
        // hasStarted_ stays false on this path, so Update and OnDestroy leave the missing match
        // alone until the menu has loaded.
        return;
    }
    services_->InitializeOnScreenStart();
    FindAndSetupCompanions();
    // A phone may stop the game while it is in the background, without another frame.
    Listen(GetEngine().OnWentToBackground, [this] { SaveOnGoingToBackground(); });
    targetDragControlsOverlayAlpha_ = 0.0f;
    // The first save has its own delay; after it, UpdatePeriodicSave and the changes on the board
    // set the next due time.
    isPendingSaveAtTime_ = Now() + TIME_FIRST_SAVE;

    ReadStoredBoardPalette();
    BuildWorldViews();
    BuildBackKeyChain();

    if (cameraScript != nullptr) {
        // Works out the free area before centring, since the view is framed in the room left over
        // by the bars. It runs at 0.1 and again at 0.3 seconds, so a layout that settles in
        // between is still framed.
        const auto frame = [this] {
            UpdateCameraFreeArea();
            cameraScript->InitializeCameraCenterMatch();
        };
        Invoke(0.1, frame);
        Invoke(0.3, frame);
    }
    services_->SetBannerVisibleByScreenFlow(!match_->IsTutorialMatch());
    if (match_->IsTutorialMatch()) {
        // Neither undo nor the assistant's hints work on the tutorial board: both look disabled.
        if (linkTopBarButtonUndo != nullptr) {
            linkTopBarButtonUndo->SetInteractable(false);
        }
        if (linkTopBarButtonRedo != nullptr) {
            linkTopBarButtonRedo->SetInteractable(false);
        }
        if (assistantScript != nullptr && assistantScript->linkTopBarButtonAssistant != nullptr) {
            assistantScript->linkTopBarButtonAssistant->SetInteractable(false);
        }
    }
    HideAllPanels();
    RefreshAssistantPanel();
    HideBottomBarAssistant();
    if (linkTopBarSubpanelInfo != nullptr) {
        linkTopBarSubpanelInfo->SetActive(false);
    }
    // A player with no coins left may want to earn some, so the rewarded video is requested ahead
    // of time.
    if (services_->GetNumberOfCoins() <= 0) {
        services_->PreloadRewardedVideoIfPossible();
    }
    {
        // The opening look at the board, as a load's: not a command.
        BivoCurrentMatch::ChangeScope opening(*match_);
        // The indexes -1, -1 name no square of the board. When the look reports a problem, the
        // error sound is requested without delay, but it still has to pass the tests in
        // UpdateErrorSound.
        if (match_->RunSquareValidationsHelper(-1, -1, false)) {
            SetPendingPlayErrorSound(0.0f);
        }
    }
    SetWorldTitle();
    if (linkBigStarForMatchEnd != nullptr) {
        linkBigStarForMatchEnd->SetActive(false);
    }
    if (linkMatchEndAnimNumCoinsIcon != nullptr) {
        linkMatchEndAnimNumCoinsIcon->SetActive(false);
    }
    if (linkMatchEndAnimNumCoinsText != nullptr) {
        linkMatchEndAnimNumCoinsText->SetActive(false);
    }
    // Set last: Update does nothing before this, so no tick sees a half-built screen.
    hasStarted_ = true;
}

// Without a container the error is logged and the start goes on with no squares built.
void BivoMatchScreenScript::BuildWorldViews() {
    if (linkWorldContainerSquares == nullptr) {
        Log::Error("Match screen without squares container");
        return;
    }
    views_.Build(*match_, *linkWorldContainerSquares, playSquareTemplate, treeSquareTemplate,
                 headerTemplate, *this);
}

void BivoMatchScreenScript::SetWorldTitle() {
    if (linkWorldDiffNameAndNumber == nullptr) {
        return;
    }
    const auto& board = *match_->boardRaw;
    if (TextRenderer* text = linkWorldDiffNameAndNumber->GetText()) {
        text->text = services_->GetWorldBoardDiffAndNum(board.diffType, board.boardNum);
    }
    // The board is centred on the origin, so half its lines reach the top edge and 1.6 is the gap
    // above: 8 lines put the title at 4 + 1.6 = 5.6. The negative z differs from the background's
    // 1.
    linkWorldDiffNameAndNumber->SetWorldPosition(
        {0.0f, static_cast<float>(match_->numLines) * 0.5f + 1.6f, -0.2f});
    const Vec2 scale = linkWorldDiffNameAndNumber->GetLocalScale();
    // Boards with 20 trees or more get a larger title and those with 7 or fewer a smaller one;
    // from 8 to 19 the scale stays as it is.
    if (board.numTrees >= 20) {
        linkWorldDiffNameAndNumber->SetLocalScale({scale.x * 1.1f, scale.y * 1.1f});
    } else if (board.numTrees <= 7) {
        linkWorldDiffNameAndNumber->SetLocalScale({scale.x * 0.8f, scale.y * 0.8f});
    }
}

// ---------------------------------------------------------------------------------------------
// Per-frame tick

void BivoMatchScreenScript::Update() {
    // The current match is asked for again because the services may have let go of it while this
    // screen still ticks.
    if (!hasStarted_ || match_ == nullptr || GetCurrentMatch() == nullptr) {
        return;
    }
    const float dt = FrameTime();
    services_->UpdateGameManager();  // 1
    // 2: the board's time stands still behind a panel and behind an advert's full-screen card.
    if (!IsAnyPanelVisible() && !match_->hasFinished && !services_->IsFullScreenAdShowing()) {
        match_->AddPlayedSeconds(dt);
    }
    totalTimeSinceLastLoadOrRestart_ += dt;  // 3
    UpdateDragControlsOverlayFade();         // 4
    // 5: the keys and the timed sources post their commands (the tutorial's forced grass, due
    // validations), then the inbox is drained: the one place where the board changes.
    PostBoardGestures();
    if (keyboardScript != nullptr) {
        keyboardScript->ReadKeys();
    }
    if (match_->IsTutorialMatch()) {
        tutorialScript->UpdateTutorialTick();
    }
    PostDueValidations();
    DrainInbox();
    // The flag is raised by a square's refresh. Refreshes taken from the delayed list run in step
    // 8, after this one, so the buttons follow those in the next frame.
    if (isPendingRefreshUndo_) {  // 6
        isPendingRefreshUndo_ = false;
        if (linkTopBarButtonUndo != nullptr) {
            // The tutorial board has no undo: its button looks disabled throughout.
            linkTopBarButtonUndo->SetInteractable(!match_->undoSteps.empty() &&
                                                  !match_->IsTutorialMatch());
        }
        if (linkTopBarButtonRedo != nullptr) {
            linkTopBarButtonRedo->SetInteractable(match_->HasRedoSteps() &&
                                                  !match_->IsTutorialMatch());
        }
    }
    UpdatePeriodicSave();                         // 7
    UpdatePendingRefreshSquares();                // 8
    UpdateTopBarTentsCount();                     // 9
    UpdateReShowValidationIssue();                // 10
    if (views_.IsAllBalloonsRefreshDue(Now())) {  // 11
        RefreshAllBalloons();
    }
    UpdateErrorSound();    // 12
    UpdateBannerHeight();  // 13
    UpdateCameraFreeArea();
    UpdateBackKey();  // 14
}

// Works from a single due time, which a change on the board moves and a save sets anew. A finished
// match is left out, as RunMatchEnd has already stored it in its own way.
void BivoMatchScreenScript::UpdatePeriodicSave() {
    if (match_->hasFinished || isPendingSaveAtTime_ > Now()) {
        return;
    }
    services_->SaveOngoingMatch();
    lastSaveTime_ = Now();
    isPendingSaveAtTime_ = Now() + TIME_SAVE_IDLE;
}

// Runs the refreshes whose time has come. The delay kept in an entry is not waited for here: it is
// passed on as the delay of the balloons that follow the square.
void BivoMatchScreenScript::UpdatePendingRefreshSquares() {
    for (const BivoScreenRefreshSquareDelayed& entry : views_.TakeDueRefreshes(Now())) {
        if (entry.playsOpenSound) {
            services_->PlaySoundToggleSquare(BivoSquareState::GRASS);
        }
        RefreshScreenDueToSquareChanged(entry.refLine, entry.refCol, entry.delayTime);
    }
}

void BivoMatchScreenScript::AddPendingRefreshSquare(int line, int col, float delayTime,
                                                    float dueTime, bool playsOpenSound) {
    views_.AddPendingRefreshSquare(line, col, delayTime, dueTime, playsOpenSound);
}

void BivoMatchScreenScript::ShowMoveResult(const BivoMoveResult& result) {
    views_.QueueMoveResult(result);
}

// Keeps one request at most. One that is still ahead can only be put off, never brought forward:
// at time 10 with a sound due at 10.5, a delay of 0.2 leaves 10.5 and a delay of 1 makes it 11. A
// due time already past is replaced.
void BivoMatchScreenScript::SetPendingPlayErrorSound(float delayTime) {
    const float now = Now();
    const float due = now + delayTime;
    if (isPendingPlayErrorSoundTime_ < now) {
        isPendingPlayErrorSoundTime_ = due;
    } else {
        isPendingPlayErrorSoundTime_ = std::max(isPendingPlayErrorSoundTime_, due);
    }
}

// Answers true once per request, because a due request is used up by the asking. A negative time
// means that nothing is pending, and a request still ahead is kept.
bool BivoMatchScreenScript::IsPendingPlayErrorSoundNow() {
    if (isPendingPlayErrorSoundTime_ < 0.0f || isPendingPlayErrorSoundTime_ > Now()) {
        return false;
    }
    isPendingPlayErrorSoundTime_ = -999.0f;
    return true;
}

// Orders what the back key can close. A handler that returns false passes the key on and one that
// returns true has used it, so the order of the Add calls is the order of precedence, and the last
// handler, which always takes the key, must stay last.
void BivoMatchScreenScript::BuildBackKeyChain() {
    // Topmost first: the end of the match takes the key and does nothing with it.
    backKeyChain_.Add([this] { return IsShowingBigStar(); });
    backKeyChain_.Add([this] {
        if (!IsAnyPanelVisible()) {
            return false;
        }
        // The tutorial's panel is closed through its own click handler first, so that the key has
        // the same effect as its close button; hiding the panels then clears the rest.
        if (tutorialScript->IsTutorialPanelFullscreenOpen()) {
            tutorialScript->HandleClickTutorialClosePanel();
        }
        HideAllPanels();
        return true;
    });
    backKeyChain_.Add(
        [this] { return panelsScript != nullptr && panelsScript->CloseHelpTwoFingersIfShown(); });
    backKeyChain_.Add([this] {
        // The tutorial's bar stays: it carries the tutorial's words.
        if (assistantScript == nullptr || !assistantScript->IsActiveAndVisible() ||
            match_->IsTutorialMatch()) {
            return false;
        }
        HandleClickCloseAssistant();
        return true;
    });
    backKeyChain_.Add([this] {
        // Tests the fade's target, not the alpha on the screen: controls that are already fading
        // out no longer take the key.
        if (targetDragControlsOverlayAlpha_ < 1.0f) {
            return false;
        }
        targetDragControlsOverlayAlpha_ = 0.0f;
        return true;
    });
    // Nothing open over the board: the key opens the settings.
    backKeyChain_.Add([this] {
        ShowPanelSettings();
        return true;
    });
}

void BivoMatchScreenScript::UpdateBackKey() {
    if (GetEngine().GetInput().GetBackKeyDown()) {
        backKeyChain_.Handle();
    }
}

// ---------------------------------------------------------------------------------------------
// Refreshes

void BivoMatchScreenScript::RefreshScreenDueToSquareChanged(int clickedLine, int clickedCol,
                                                            float balloonDelayTime) {
    // Follows up one changed square. The square and its counts are redrawn at once, while the undo
    // buttons, balloons, validation and save are only marked for later ticks, so several changes
    // in one frame share that work.
    isPendingRefreshUndo_ = true;
    SetPendingRefreshAllBallons(balloonDelayTime);
    // A time far in the past makes the next UpdateTopBarTentsCount recount without waiting for its
    // interval.
    lastCheckShowHideTopBarTentsCountTime_ = -999.0f;
    views_.RefreshSquareAndCounts(clickedLine, clickedCol);
    if (match_->hasFinished) {
        RunMatchEnd();
        // A solved board needs neither a validation nor a save of an ongoing match, so neither is
        // scheduled.
        return;
    }
    AddPendingSquareValidation(clickedLine, clickedCol);
    const float now = Now();
    // A change normally sets the save TIME_SAVE_AFTER_CHANGE ahead, so further moves keep pushing
    // it on. Once the last save is older than TIME_SAVE_SOON_WHEN_UNSAVED, TIME_SAVE_SOON is used
    // instead. A lastSaveTime_ of 0 or less counts as no save yet and takes the normal delay.
    isPendingSaveAtTime_ =
        (lastSaveTime_ > 0.0f && now - lastSaveTime_ > TIME_SAVE_SOON_WHEN_UNSAVED)
            ? now + TIME_SAVE_SOON
            : now + TIME_SAVE_AFTER_CHANGE;
}

// Keeps one pending validation per square. A square changed again loses its old entry and starts a
// new wait: changed at 5.0 and at 5.2, it is validated once, counted from 5.2. Appending with one
// fixed delay also keeps the entries added here in order of their due times.
void BivoMatchScreenScript::AddPendingSquareValidation(int clickedLine, int clickedCol) {
    auto same =
        std::find_if(pendingRunSquareValidation_.begin(), pendingRunSquareValidation_.end(),
                     [&](const BivoScreenValidateDelayed& e) {
                         return e.validateLine == clickedLine && e.validateCol == clickedCol;
                     });
    if (same != pendingRunSquareValidation_.end()) {
        pendingRunSquareValidation_.erase(same);
    }
    pendingRunSquareValidation_.push_back({clickedLine, clickedCol, Now() + TIME_DELAY_VALIDATION});
}

// Turns the delay into a point in time, which Update compares with Now() before it refreshes the
// balloons.
void BivoMatchScreenScript::SetPendingRefreshAllBallons(float balloonDelayTime) {
    views_.SetPendingRefreshAllBallons(Now() + balloonDelayTime);
}

void BivoMatchScreenScript::RefreshAllBalloons() {
    views_.RefreshAllBalloons();
}

BivoInnerSquareScript* BivoMatchScreenScript::GetInnerSquareScript(int refLine, int refCol) const {
    return views_.GetInnerSquareScript(refLine, refCol);
}

// ---------------------------------------------------------------------------------------------
// The menu, the assistant, leaving

void BivoMatchScreenScript::HandleClickTopBarOpenMenu() {
    // Once the board is solved the end animation leads out of the screen by itself, so the menu no
    // longer opens.
    if (match_ == nullptr || match_->hasFinished) {
        return;
    }
    if (panelsScript != nullptr) {
        panelsScript->CloseHelpTwoFingersIfShown();
    }
    // The menu stops a hint that runs: its squares set so far stay.
    StopHint();
    services_->PlayButtonSound();
    ShowPanelSettings();
}

// Refused on the tutorial board as well as on a finished one, even though the button is disabled
// there, so a call from elsewhere is stopped too.
void BivoMatchScreenScript::HandleClickTopBarHint() {
    if (match_ == nullptr || match_->hasFinished || match_->IsTutorialMatch()) {
        return;
    }
    if (panelsScript != nullptr) {
        panelsScript->CloseHelpTwoFingersIfShown();
    }
    if (assistantScript != nullptr) {
        assistantScript->HandleClickTopBarButton();  // plays the button sound
    }
}

// Saves before the scene changes. A finished match is refused, as the end animation loads the same
// scene itself.
void BivoMatchScreenScript::ExitMatchScreen() {
    if (match_ == nullptr || match_->hasFinished) {
        return;
    }
    services_->SaveOngoingMatch();
    isPendingSaveAtTime_ = Now() + TIME_SAVE_AFTER_CHANGE;
    // Tells OnDestroy and the background handler that the match was saved on the way out, so
    // neither saves it again.
    hasLeftScreen_ = true;
    GetEngine().LoadScene(SCENE_SEL_BOARDS);
}

// Sets both save times like the periodic save, so that a game that comes back from the background
// does not save again at once.
void BivoMatchScreenScript::SaveOnGoingToBackground() {
    if (match_ == nullptr || match_->hasFinished || hasLeftScreen_) {
        return;
    }
    services_->SaveOngoingMatch();
    lastSaveTime_ = Now();
    isPendingSaveAtTime_ = Now() + TIME_SAVE_IDLE;
}

void BivoMatchScreenScript::OnDestroy() {
    // The next screen starts from the standard clear colour, whatever palette the board had.
    GetEngine().GetCamera().SetBackgroundColor(GetBoardPalette(BivoPaletteType::STANDARD).boardBkg);
    // The window closed or the screen went away some other way while the board was in play:
    // keep the player's work.
    if (hasStarted_ && !hasLeftScreen_ && match_ != nullptr && GetCurrentMatch() == match_ &&
        !match_->hasFinished) {
        // Reached only for a started, unfinished match that the services still hold. The pointers
        // are compared before hasFinished is read, so a match that is no longer current is not
        // touched through match_.
        services_->SaveOngoingMatch();
    }
}

// ---------------------------------------------------------------------------------------------
// End of the match

void BivoMatchScreenScript::RunMatchEnd() {
    // Several delayed refreshes can arrive after the solving move, and each of them calls here.
    // The counter lets only the first one through, so the match is counted and its coins are given
    // once.
    if (matchEndRunCount_ > 0) {
        return;
    }
    ++matchEndRunCount_;
    const BivoDifficultyType diff = match_->boardRaw->diffType;
    services_->SaveFinishedMatch();
    services_->IncrementNumberOfMatchesFinished(diff);
    services_->GiveCoinsDueToMatchFinished(diff);
    // The result and the coins are stored before the animation begins, so they do not depend on
    // its being watched to the end.
    StartSequence(AnimateBigStarMatchEnd());
}

// Plays the end in steps spread over frames: star and sound, the squares' animation, the star's
// fade-in with the coin count, a short pause, then the board list.
Sequence BivoMatchScreenScript::AnimateBigStarMatchEnd() {
    const bool isTutorial = match_->IsTutorialMatch();
    targetDragControlsOverlayAlpha_ = 0.0f;
    SpriteRenderer* starSprite = nullptr;
    if (linkBigStarForMatchEnd != nullptr) {
        // Active from the first moment, though fully transparent: IsShowingBigStar looks at the
        // active flag, so the back key is already held while the squares are still animating.
        linkBigStarForMatchEnd->SetActive(true);
        starSprite = linkBigStarForMatchEnd->GetSprite();
        if (starSprite != nullptr) {
            starSprite->color = Color::White().WithAlpha(0.0f);
        }
    }
    if (!isTutorial) {
        HideBottomBarAssistant();
    } else {
        RefreshAssistantPanel();  // the tutorial's bar says the board is solved
    }
    services_->PlaySoundVictory();
    co_await WaitSeconds(0.1);

    for (BivoInnerSquareScript* view : views_.InnerSquares()) {
        view->StartAnimationMatchEnd(MATCH_END_STARS_SECONDS);
    }
    co_await WaitSeconds(MATCH_END_STARS_SECONDS);

    // Stays null on the tutorial board, which makes the loop below fade the star without counting
    // coins.
    TextRenderer* coinsText = nullptr;
    if (!isTutorial) {
        if (linkMatchEndAnimNumCoinsIcon != nullptr) {
            linkMatchEndAnimNumCoinsIcon->SetActive(true);
        }
        if (linkMatchEndAnimNumCoinsText != nullptr) {
            linkMatchEndAnimNumCoinsText->SetActive(true);
            coinsText = linkMatchEndAnimNumCoinsText->GetText();
        }
    }
    services_->SetLastFinishedMatch(services_->GetSelectedDiff(), match_->boardRaw->boardNum);
    const float start = Now();
    const int coins = services_->GetNumberOfCoinsPerDiff(match_->boardRaw->diffType);
    while (Now() - start < MATCH_END_FADE_SECONDS) {
        const float p = (Now() - start) / MATCH_END_FADE_SECONDS;
        if (starSprite != nullptr) {
            starSprite->color = Color::White().WithAlpha(p);
        }
        if (coinsText != nullptr) {
            // The fraction is cut off and p stays below 1, so coins + 1 is what lets the full
            // amount show: with 5 coins, p = 0.5 gives 3 and p = 0.9 gives 5 (5.4 cut), while 6 is
            // not reached.
            coinsText->text =
                fmt::format("+{0}", static_cast<int>(p * static_cast<float>(coins + 1)));
        }
        co_await WaitFrames(1);
    }
    if (starSprite != nullptr) {
        // The loop's last pass had p below 1, so the star is made fully opaque here.
        starSprite->color = Color::White();
    }
    services_->SetBannerVisibleByScreenFlow(false);
    co_await WaitSeconds(0.7);
    GetEngine().LoadScene(SCENE_SEL_BOARDS);
}

bool BivoMatchScreenScript::IsShowingBigStar() const {
    return linkBigStarForMatchEnd != nullptr && linkBigStarForMatchEnd->IsActiveSelf();
}

// ---------------------------------------------------------------------------------------------
// Headers

float BivoMatchScreenScript::GetCanvasHeight() const {
    if (Node* canvas = GetWorld().FindNode("Canvas")) {
        if (auto* c = canvas->GetBehaviour<Canvas>()) {
            return c->GetHeight();
        }
    }
    // With no canvas in the world, its reference height stands in.
    return CANVAS_REFERENCE_HEIGHT;
}

float BivoMatchScreenScript::GetTopBarHeight() const {
    if (linkTopBarPanelRT == nullptr || linkTopBarPanelRT->GetRectTransform() == nullptr) {
        return 0.0f;
    }
    const RectTransform& rt = *linkTopBarPanelRT->GetRectTransform();
    // The computed height can still be 0 before a layout has run. The bar's anchors meet at the
    // top edge, so sizeDelta.y is then its height: 140 as built by the layout.
    return rt.GetHeight() > 0.0f ? rt.GetHeight() : rt.sizeDelta.y;
}

// Places the floating headers inside the part of the world the bars leave free. It also notes
// whether the column headers float, because the tents count gives way to them in
// UpdateTopBarTentsCount.
void BivoMatchScreenScript::RecalculateFloatingHeaderPositions() {
    if (match_ == nullptr || cameraScript == nullptr || cameraScript->GetCamera() == nullptr) {
        return;
    }
    views_.PlaceFloatingHeaders(cameraScript->GetFreeWorldRect(), linkFloatingHeadersCorner);
    shouldTentsCountPanelBeHiddenByFloatingHeader_ = views_.IsFloatingColHeadersShown();
}

// The tutorial board shows the numbers throughout; elsewhere they depend on the flags in views_,
// which pinch, drag and a shown issue raise.
bool BivoMatchScreenScript::ShouldShowHeaderSeqNum() const {
    return views_.IsSeqNumShown() || (match_ != nullptr && match_->IsTutorialMatch());
}

bool BivoMatchScreenScript::IsCurrentIssue(BivoValidationIssueType issueType, int lineIndex,
                                           int colIndex) const {
    return issues_.IsCurrent(issueType, lineIndex, colIndex);
}

bool BivoMatchScreenScript::IsAnyHeaderIncorrect() const {
    return views_.IsAnyHeaderIncorrect();
}

// Stays true for TIME_GUARD_AFTER_HINT after the last recorded activity, so short gaps between a
// hint's steps do not read as its end.
bool BivoMatchScreenScript::IsAnimatingHintRightNow() const {
    return Now() < lastHintAnimationActiveTime_ + TIME_GUARD_AFTER_HINT;
}

// ---------------------------------------------------------------------------------------------
// Panels, assistant, issue display and tutorial: the controller's calls into them.

void BivoMatchScreenScript::ShowPanelSettings() {
    if (panelsScript != nullptr) {
        panelsScript->ShowPanelSettings();
    }
}

void BivoMatchScreenScript::HideAllPanels() {
    if (tutorialScript != nullptr) {
        tutorialScript->HidePanelFullscreen();
    }
    if (panelsScript != nullptr) {
        panelsScript->HideAllPanels();  // the container and every panel in it
    }
}

// Looks at the container alone, so a panel counts as visible only through it; Update relies on
// this to stop the played time.
bool BivoMatchScreenScript::IsAnyPanelVisible() const {
    return linkContainerPanels != nullptr && linkContainerPanels->IsActiveSelf();
}

// The tutorial's gates and its tick are in tutorial_actions_script.cpp.

void BivoMatchScreenScript::UpdateDragControlsOverlayFade() {
    if (panelsScript != nullptr) {
        panelsScript->UpdateDragControlsOverlayFade();
    }
}
void BivoMatchScreenScript::UpdateTopBarTentsCount() {
    // Applied in each frame, because floating headers can appear between two counts. The count
    // below comes after it, so the first tent placed shows the panel one frame later.
    if (linkTopBarSubpanelInfo != nullptr) {
        linkTopBarSubpanelInfo->SetActive(shouldTentsCountPanelBeVisibleByCount_ &&
                                          !shouldTentsCountPanelBeHiddenByFloatingHeader_);
    }
    const float now = Now();
    if (now < lastCheckShowHideTopBarTentsCountTime_ + TIME_CHECK_TENTS_COUNT) {
        return;
    }
    lastCheckShowHideTopBarTentsCountTime_ = now;
    const int placed = match_->GetCountOfPlacedTents();
    shouldTentsCountPanelBeVisibleByCount_ = placed > 0;
    if (linkTopBarTentsTreesCountText != nullptr && linkTopBarTentsTreesCountText->GetText()) {
        // Reads as placed tents over trees, such as "3 / 12".
        linkTopBarTentsTreesCountText->GetText()->text =
            fmt::format("{0} / {1}", placed, match_->boardRaw->numTrees);
    }
}

// Looks for a due request five times a second at most. The tests then keep it silent on the
// tutorial board, just after the squares appear, around a hint, and when the problem has gone by
// the time the sound is due.
void BivoMatchScreenScript::UpdateErrorSound() {
    const float now = Now();
    if (now < lastCheckErrorSoundTime_ + 0.2f) {
        return;
    }
    lastCheckErrorSoundTime_ = now;
    // A request that fails any test below is dropped.
    if (!IsPendingPlayErrorSoundNow() || match_->IsTutorialMatch() ||
        now < initializingSquaresAnimTime_ + TIME_GUARD_AFTER_BOARD_APPEARS) {
        // The pending test stands first in the condition because it uses up the request; one that
        // is not due yet survives for a later check.
        return;
    }
    if (match_->activeValidationIssues.empty() && !IsAnyHeaderIncorrect()) {
        return;
    }
    if (now < lastHintAnimationActiveTime_ + TIME_GUARD_AFTER_HINT) {
        return;
    }
    const auto& issue = issues_.Current();
    // The same issue is not sounded twice within the gap, while a different one is heard at once.
    // With only a wrong header there is no current issue, and this limit does not apply.
    if (issue != nullptr && issue->GetIssueKey() == lastPlayedHintErrorForIssueKey_ &&
        now - lastPlayedHintErrorForIssueTime_ < TIME_ERROR_SOUND_SAME_ISSUE_GAP) {
        return;
    }
    services_->PlaySoundErrorIssue();
    if (issue != nullptr) {
        lastPlayedHintErrorForIssueKey_ = issue->GetIssueKey();
        lastPlayedHintErrorForIssueTime_ = now;
    }
}
void BivoMatchScreenScript::UpdateBannerHeight() {
    const float now = Now();
    const float factor = services_->GetCurrentBannerHeightFactor();
    // A banner whose height changed (it loads a moment after the board opened, and its real
    // height replaces the guessed one) takes its room at once, so the first view is framed
    // above it before play starts instead of five seconds later, under the player's finger.
    const bool bannerChanged = std::fabs(factor - lastBannerFactor_) > 1e-6f;
    if (now < lastUpdateBannerHeightTime_ + 5.0f && !bannerChanged) {
        return;
    }
    lastUpdateBannerHeightTime_ = now;
    lastBannerFactor_ = factor;
    // The factor is a share of the canvas height: 0.1 of 2000 units gives 200, plus the fixed
    // border. At factor 0 the border alone remains.
    const float height = factor * GetCanvasHeight() + BivoUtil::BANNER_EXTRA_BORDER_CANVAS_UNITS;
    float previous = 0.0f;
    if (linkBottomBannerRT != nullptr && linkBottomBannerRT->GetRectTransform() != nullptr) {
        RectTransform& rt = *linkBottomBannerRT->GetRectTransform();
        previous = rt.sizeDelta.y;
        rt.sizeDelta.y = height;
    }
    services_->SetBannerHeightCanvasUnits(height);
    if (linkToastScript != nullptr) {
        linkToastScript->AdjustToastPosY();
    }
    if (panelsScript != nullptr) {
        panelsScript->RefreshDragOverlaySizeDeltas();
    }
    // The passes made every five seconds mostly find the same height; the tolerance keeps them
    // from announcing a change and working out the camera's area again.
    if (std::fabs(height - previous) > 0.01f) {
        services_->NotifyChangedBannerSize();
        UpdateCameraFreeArea();
    }
}

void BivoMatchScreenScript::RefreshAssistantPanel() {
    if (assistantScript != nullptr) {
        assistantScript->RefreshAssistantPanel();
    }
}
void BivoMatchScreenScript::HideBottomBarAssistant() {
    if (assistantScript != nullptr) {
        assistantScript->HideBottomBarAssistant();
    }
}
void BivoMatchScreenScript::HandleClickCloseAssistant() {
    if (assistantScript != nullptr) {
        assistantScript->HandleClickCloseAssistant();
    }
}

// Works at most once per TIME_PER_VALIDATION_SHOW, and the time is noted before the tests, so a
// pass with nothing to show also waits for the next interval.
void BivoMatchScreenScript::UpdateReShowValidationIssue() {
    const float now = Now();
    if (now < lastCheckShowValidationErrorsTime_ + TIME_PER_VALIDATION_SHOW) {
        return;
    }
    lastCheckShowValidationErrorsTime_ = now;
    // Cleared before the tests, so header numbers raised for an issue end with this pass unless
    // they are raised again.
    views_.seqNumShownForIssue = false;
    // The issue shown is shown again every few seconds while the assistant's bar shows it.
    if (assistantScript == nullptr || !assistantScript->IsActiveAndVisible() ||
        !assistantScript->IsShowingIssueInfo() || match_ == nullptr) {
        return;
    }
    if (issues_.ReShowCurrent(*match_, assistantScript->GetServices())) {
        assistantScript->RefreshAssistantPanel();
    }
}

// ---------------------------------------------------------------------------------------------
// The issue display's entry points

void BivoMatchScreenScript::ShowValidationIssueAnimation(
    std::shared_ptr<BivoValidationIssueData> issueToShow) {
    // Uses the services' current match and does nothing without one. The assistant's services may
    // be null here, when no assistant script is linked.
    if (BivoCurrentMatch* match = GetCurrentMatch()) {
        issues_.Show(*match, std::move(issueToShow),
                     assistantScript != nullptr ? assistantScript->GetServices() : nullptr);
    }
}

void BivoMatchScreenScript::ShowNextPrevValidationIssue(bool isNext) {
    if (BivoCurrentMatch* match = GetCurrentMatch()) {
        issues_.ShowNextPrev(*match, isNext,
                             assistantScript != nullptr ? assistantScript->GetServices() : nullptr);
    }
}

const std::string& BivoMatchScreenScript::GetValidationIssueText(
    const BivoValidationIssueData& issue) const {
    return issues_.TextOf(issue);
}

}  // namespace bivo
