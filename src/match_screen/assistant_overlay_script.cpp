/*
 * Drives the assistant bar of the match screen: which face it shows, where it stands, and what its
 * buttons do. State lives in a few flags and times plus the issue selected on the screen;
 * RefreshAssistantPanel turns them into visible nodes and texts, either at once or from Update
 * when a refresh is pending. Update also runs two waits, one for a rewarded video to load and one
 * for the short loading overlay. ShowBottomBarAssistant clears the hint and tutorial flags, so
 * code that wants either face sets its flag after that call. Texts, coins and videos come through
 * the services object, and without it the panel refresh stops early.
 */
#include "match_screen/assistant_overlay_script.h"

#include <algorithm>
#include <string>

#include "match_screen/assistant_host.h"
#include "match_screen/match_camera_script.h"
#include "match_screen/match_time.h"
#include "match_screen/next_step_script.h"
#include "model/current_match.h"
#include "platform/core/game_error.h"
#include "platform/device/engine.h"
#include "platform/scene/node.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"

namespace bivo {

// Replaces the services and moves the banner subscription to the new object's event. On an
// inactive node nothing is subscribed here, since OnEnable does it later. The pending flag makes
// the next Update with a match redraw the texts from the new services.
void BivoMatchAssistantOverlayScript::SetServices(std::unique_ptr<BivoAssistantServices> services) {
    services_ = std::move(services);
    bannerSubscription_.Reset();
    if (GetNode().IsActiveInHierarchy() && services_ != nullptr) {
        if (Event<>* event = services_->GetBannerSizeChangedEvent()) {
            bannerSubscription_ = event->Subscribe([this] { RecalculatePositionFromBannerSize(); });
        }
    }
    isPendingRefresh = true;
}

BivoAssistantServices* BivoMatchAssistantOverlayScript::GetServices() {
    return services_.get();
}

// Null when there is no screen or the screen has no match, so callers test the result before using
// it.
BivoCurrentMatch* BivoMatchAssistantOverlayScript::Match() const {
    return screenScript != nullptr ? screenScript->GetCurrentMatch() : nullptr;
}

float BivoMatchAssistantOverlayScript::Now() const {
    return MatchNow(*this);
}

float BivoMatchAssistantOverlayScript::FrameTime() const {
    return MatchFrameTime(*this);
}

void BivoMatchAssistantOverlayScript::PlayButtonSound() {
    if (BivoAssistantServices* services = GetServices()) {
        services->PlayButtonSound();
    }
}

// A link that is unset, or a node without a text, is skipped, so the refresh code can write to the
// links without testing them first.
void BivoMatchAssistantOverlayScript::SetText(Node* node, const std::string& text) {
    if (node != nullptr && node->GetText() != nullptr) {
        node->GetText()->text = text;
    }
}

void BivoMatchAssistantOverlayScript::SetShown(Node* node, bool shown) {
    if (node != nullptr) {
        node->SetActive(shown);
    }
}

void BivoMatchAssistantOverlayScript::SetShown(Button* button, bool shown) {
    if (button != nullptr) {
        button->GetNode().SetActive(shown);
    }
}

// ---------------------------------------------------------------------------------------------
// Lifetime

void BivoMatchAssistantOverlayScript::Awake() {
    cameraScript = GetNode().GetBehaviour<BivoMatchCameraScript>();
}

// Subscribes afresh on every enable because OnDisable drops the subscription. The refresh also
// recalculates the position, which catches a banner that changed size while this component was
// disabled and not listening.
void BivoMatchAssistantOverlayScript::OnEnable() {
    if (Match() != nullptr) {
        RefreshAssistantPanel();
    }
    BivoAssistantServices* services = GetServices();
    if (services != nullptr) {
        if (Event<>* event = services->GetBannerSizeChangedEvent()) {
            bannerSubscription_ = event->Subscribe([this] { RecalculatePositionFromBannerSize(); });
        }
    }
}

void BivoMatchAssistantOverlayScript::OnDisable() {
    bannerSubscription_.Reset();
}

void BivoMatchAssistantOverlayScript::Start() {
    // Both calls work without a match: the badge then counts 0 issues and is hidden, and the
    // position depends on the banner and the tutorial flag.
    RefreshNotificationBadges();
    RecalculatePositionFromBannerSize();
}

void BivoMatchAssistantOverlayScript::Update() {
    if (Match() == nullptr) {
        return;
    }
    // While there is no match the flag stays set, so a refresh asked for early is carried out in
    // the first frame that has one.
    if (isPendingRefresh) {
        RefreshAssistantPanel();
    }
    UpdateRewardedVideoWait();
    UpdateLoadingOverlay();
}

// ---------------------------------------------------------------------------------------------
// Refresh

void BivoMatchAssistantOverlayScript::RefreshAssistantPanel() {
    // Rebuilds the whole bar from the current state, in layers: defaults first, then the issue or
    // next-step face, then the tutorial, then the hint shop. Later layers switch off what earlier
    // ones switched on, so their order decides which face wins.
    BivoCurrentMatch* match = Match();
    BivoAssistantServices* services = GetServices();
    if (match == nullptr || screenScript == nullptr) {
        return;
    }
    RefreshNotificationBadges();
    RecalculatePositionFromBannerSize();
    // Cleared before the services test, so a bar without services does not repeat this every
    // frame; SetServices sets the flag again.
    isPendingRefresh = false;
    if (services == nullptr) {
        return;
    }

    // A default title. The issue branch and RefreshNextStep below may write over it while the hint
    // shop is closed.
    SetText(linkTitleText, isTutorialVisible ? services->GetAssistantTitleTutorial()
                                             : services->GetAssistantTitleAssistant());
    SetShown(linkPanelUseHint, true);
    SetText(linkCoinsCountText, std::to_string(services->GetNumberOfCoins()));
    SetText(linkHintPriceText, std::to_string(match->GetHintPriceInCoins()));
    if (linkButtonUseHintGroup != nullptr) {
        // Faded, not switched off: a tap still says how many coins are missing.
        const bool affordable = services->GetNumberOfCoins() >= match->GetHintPriceInCoins();
        // Having exactly the price counts as enough, matching the test in HandleClickUseHint: with
        // a price of 5, 5 coins give full opacity and 4 give 0.5.
        linkButtonUseHintGroup->SetAlpha(affordable ? 1.0f : USE_HINT_UNAFFORDABLE_ALPHA);
    }
    SetText(linkTextCoinsEarnedOnWatchVideo,
            services->GetCoinsOnWatchVideo(COINS_GIVEN_MATCH_VIDEO));

    // Everything that depends on the state starts hidden, so nothing is left over from the face
    // shown before.
    SetShown(linkRightBlocksNoIssues, false);
    SetShown(linkRightBlocksNextStep, false);
    SetShown(linkRightBlocksIssueInfo, false);
    SetShown(linkRightBlocksUseHint, false);
    SetShown(linkButtonNextIssue, false);
    SetShown(linkButtonPrevIssue, false);
    SetShown(linkButtonMinimize, true);
    SetShown(linkButtonGetHints, true);

    const auto& issues = match->activeValidationIssues;
    const int n = static_cast<int>(issues.size());
    std::shared_ptr<BivoValidationIssueData> selected =
        screenScript->GetCurrentShowingValidationIssue();
    if (n > 0) {
        SetShown(linkRightBlocksIssueInfo, true);
        // The selected issue may have been solved since the last refresh; its index is then
        // negative and the first active issue takes its place. A loading wait started for the old
        // issue is ended too.
        if (selected == nullptr || match->GetIndexOfIssue(selected.get()) < 0) {
            selected = issues.front();
            screenScript->SetCurrentShowingValidationIssue(selected);
            showLoadingOverlayUntilTime = -999.0f;
        }
        // An issue without a text yet goes through the screen's issue animation first, and the
        // text is asked for again afterwards.
        if (screenScript->GetValidationIssueText(*selected).empty()) {
            screenScript->ShowValidationIssueAnimation(selected);
        }
        SetText(linkRightBlocksIssueInfoBody, screenScript->GetValidationIssueText(*selected));
        if (!isUseHintPanelVisible) {
            SetText(linkTitleText, services->GetAssistantTitleIssueNumber(
                                       match->GetIndexOfIssue(selected.get()), n));
        }
        // With a single issue there is nothing to step to, so both arrows stay hidden.
        if (n > 1) {
            SetShown(linkButtonNextIssue, true);
            SetShown(linkButtonPrevIssue, true);
        }
    } else {
        showLoadingOverlayUntilTime = -999.0f;
        // Clearing the selection also keeps CenterScreenOnCurrentIssue from moving the view to an
        // issue that is gone.
        screenScript->SetCurrentShowingValidationIssue(nullptr);
        RefreshNextStep(*match, *services);
    }

    SetShown(linkRightBlocksUseHint, isUseHintPanelVisible);
    SetShown(linkBlockTutorial, isTutorialVisible);
    if (isTutorialVisible) {
        // Empty until ShowAssistantTutorial has stored a step; the last branch below then leaves
        // the tutorial texts as they are.
        const std::string step =
            lastActiveTutorialStep.has_value()
                ? BivoTutorialStepSeqCodeMethods::GetStringOfType(*lastActiveTutorialStep)
                : std::string();
        if (match->hasFinished) {
            // The win: the last step's words would still ask for the tent just placed.
            SetText(linkTutorialBodyText,
                    services->GetTranslatedText("TutorialSolvedExplain").value_or(""));
            SetText(linkTutorialActionText,
                    services->GetTranslatedText("TutorialSolvedAction").value_or(""));
        } else if (nextStepScript != nullptr && nextStepScript->IsShowingStep()) {
            // The step's words alone: the tutorial's "your turn" line may ask for another step.
            SetText(linkTutorialBodyText, nextStepScript->GetShownText());
            SetText(linkTutorialActionText, "");
        } else if (!step.empty()) {
            SetText(linkTutorialBodyText, services->GetTutorialOverlayExplainText(step));
            SetText(linkTutorialActionText, services->GetTutorialOverlayActionText(step));
        }
        // The tutorial takes the whole bar. Hiding the hint shop here also makes the test further
        // down fail, so that block does nothing while the tutorial is visible.
        SetShown(linkRightBlocksNoIssues, false);
        SetShown(linkRightBlocksNextStep, false);
        SetShown(linkRightBlocksIssueInfo, false);
        SetShown(linkRightBlocksUseHint, false);
        SetShown(linkButtonGetHints, false);
        SetShown(linkButtonMinimize, false);
        SetShown(linkButtonNextIssue, false);
        SetShown(linkButtonPrevIssue, false);
    }
    // Asks the node and not the flag, because the tutorial may have hidden the shop while its flag
    // is still set. The minimize button is left on, as closing from the shop leads back to the
    // face behind it.
    if (linkRightBlocksUseHint != nullptr && linkRightBlocksUseHint->IsActiveSelf()) {
        SetShown(linkRightBlocksIssueInfo, false);
        SetShown(linkRightBlocksNoIssues, false);
        SetShown(linkRightBlocksNextStep, false);
        SetShown(linkButtonGetHints, false);
        SetShown(linkButtonNextIssue, false);
        SetShown(linkButtonPrevIssue, false);
    }
}

// With no broken rule: the step being shown, or the no-issues words with the "Next step" button.
void BivoMatchAssistantOverlayScript::RefreshNextStep(BivoCurrentMatch& match,
                                                      BivoAssistantServices& services) {
    // A step being shown replaces the no-issues words. The early return leaves that block hidden,
    // as the refresh set it before calling here.
    if (nextStepScript != nullptr && nextStepScript->IsShowingStep()) {
        SetShown(linkRightBlocksNextStep, true);
        SetText(linkRightBlocksNextStepBody, nextStepScript->GetShownText());
        SetShown(linkButtonDoIt, nextStepScript->CanDoStep());
        if (!isUseHintPanelVisible) {
            SetText(linkTitleText,
                    services.GetTranslatedText("NextStepButton").value_or("Next step"));
        }
        return;
    }
    SetShown(linkRightBlocksNoIssues, true);
    // The price decides three things: at 0 the price is hidden and the label sits at x 0, while
    // any price above 0 shows it and moves the label to x -50.
    const int price = BivoNextStepScript::GetPriceInCoins(match);
    SetShown(linkButtonNextStep, nextStepScript != nullptr && !match.hasFinished);
    SetShown(linkNextStepPrice, price > 0);
    SetText(linkNextStepPriceText, std::to_string(price));
    // The words stand in the button's middle, or left of the price where there is one.
    if (linkButtonNextStepText != nullptr) {
        linkButtonNextStepText->SetLocalPosition(price > 0 ? NEXT_STEP_TEXT_X_BESIDE_PRICE : 0.0f,
                                                 0.0f);
    }
}

void BivoMatchAssistantOverlayScript::RefreshNotificationBadges() {
    BivoCurrentMatch* match = Match();
    const std::size_t n = match != nullptr ? match->activeValidationIssues.size() : 0;
    SetShown(linkTopBarButtonAssistantBadgeImage, n > 0);
    // Capped to a single digit: 12 issues show 9. With none, the text becomes 0 but its badge
    // image is switched off above.
    SetText(linkTopBarButtonAssistantBadgeText, std::to_string(std::min<std::size_t>(n, 9)));
}

float BivoMatchAssistantOverlayScript::GetBannerHeight() const {
    // No banner gives height 0, which puts the bar at the bottom with no gap.
    const Node* banner = screenScript != nullptr ? screenScript->GetBottomBannerRect() : nullptr;
    if (banner == nullptr || banner->GetRectTransform() == nullptr) {
        return 0.0f;
    }
    // The backdrop stands on the bottom edge: its height is its size, also before the next
    // layout pass has measured it.
    const RectTransform& rt = *banner->GetRectTransform();
    // With equal vertical anchors the size does not depend on the parent, so sizeDelta is the
    // height itself. With anchors apart it is a difference from the parent's stretch, and the
    // measured height is needed.
    return rt.anchorMin.y == rt.anchorMax.y ? rt.sizeDelta.y : rt.GetHeight();
}

float BivoMatchAssistantOverlayScript::GetTutorialBarTopAboveBanner() const {
    if (linkContainer == nullptr || linkContainer->GetRectTransform() == nullptr) {
        return 0.0f;
    }
    const RectTransform& rt = *linkContainer->GetRectTransform();
    // The lift plus the bar's own height: a bar 300 high reaches 440 above the banner. Before a
    // layout pass has measured it, the set size stands in. Without a container the result is 0,
    // not the bare lift.
    return TUTORIAL_LIFT_CANVAS_UNITS + (rt.GetHeight() > 0.0f ? rt.GetHeight() : rt.sizeDelta.y);
}

void BivoMatchAssistantOverlayScript::RecalculatePositionFromBannerSize() {
    if (linkContainer == nullptr) {
        return;
    }
    // Over a banner 100 high the bar stands at 100, or at 240 with the tutorial showing. A change
    // of the tutorial flag takes effect when this runs again, which each panel refresh with a
    // match sees to.
    const float lift = isTutorialVisible ? TUTORIAL_LIFT_CANVAS_UNITS : 0.0f;
    linkContainer->SetLocalPosition(0.0f, GetBannerHeight() + lift);
}

// ---------------------------------------------------------------------------------------------
// Showing and hiding the bar

bool BivoMatchAssistantOverlayScript::IsActiveAndVisible() const {
    return linkContainer != nullptr && linkContainer->IsActiveSelf();
}

// Opens the bar on its normal face. Passing false queues no refresh, which the tutorial uses
// because its fade chooses the moment the texts change.
void BivoMatchAssistantOverlayScript::ShowBottomBarAssistant(bool setPendingRefresh) {
    SetShown(linkContainer, true);
    if (linkTopBarButtonAssistant != nullptr) {
        if (SpriteRenderer* image = linkTopBarButtonAssistant->GetNode().GetSprite()) {
            image->color = Color::White();
        }
    }
    if (setPendingRefresh) {
        isPendingRefresh = true;
    }
    isUseHintPanelVisible = false;
    isTutorialVisible = false;
    // Comes after the container is switched on, since the free area is measured with the open bar.
    CenterScreenOnCurrentIssue();
}

// Closing also forgets the hint shop and the tutorial and ends a step being shown, so the next
// opening starts from the normal face. The faded top-bar button marks the bar as closed.
void BivoMatchAssistantOverlayScript::HideBottomBarAssistant() {
    SetShown(linkContainer, false);
    if (linkTopBarButtonAssistant != nullptr) {
        if (SpriteRenderer* image = linkTopBarButtonAssistant->GetNode().GetSprite()) {
            image->color = Color::White().WithAlpha(0.7f);
        }
    }
    isUseHintPanelVisible = false;
    isTutorialVisible = false;
    if (nextStepScript != nullptr) {
        nextStepScript->EndStep();
    }
}

void BivoMatchAssistantOverlayScript::CenterScreenOnCurrentIssue() {
    BivoCurrentMatch* match = Match();
    if (match == nullptr || screenScript == nullptr || cameraScript == nullptr) {
        return;
    }
    const auto& issue = screenScript->GetCurrentShowingValidationIssue();
    if (issue == nullptr || !match->IsZoomAndDragAllowed()) {
        return;
    }
    // In the middle of what the bars leave free, the bar that has just opened included.
    GetEngine().LayoutUi();
    // Needs the layout pass just before it: the bar's new size has to be known before the free
    // area is worked out from it.
    screenScript->UpdateCameraFreeArea();
    // A line's issue moves the view up or down only, a column's only sideways: centring on
    // the counts' column would leave half the view empty grass.
    Vec2 target = cameraScript->GetFreeWorldRect().Center();
    // A negative reference means the issue has no column, and likewise no line below. With refCol
    // 3 and refLine -1, x becomes column 3's and y keeps the middle of the free area; with both
    // set the view goes to that square.
    if (issue->refCol >= 0) {
        target.x = match->ConvertSquareColToWorldX(issue->refCol);
    }
    if (issue->refLine >= 0) {
        target.y = match->ConvertSquareLineToWorldY(issue->refLine);
    }
    cameraScript->CenterWorldPointInFreeArea(target, BivoZoomDragChangeSource::FROM_SYSTEM);
}

// Needs an issue already selected on the screen and throws otherwise. The direct refresh fills the
// bar in this same frame and clears the pending flag that opening it has just set.
void BivoMatchAssistantOverlayScript::ShowAssistantForCurrentValidationIssue() {
    if (screenScript == nullptr || screenScript->GetCurrentShowingValidationIssue() == nullptr) {
        throw GameError("Tried to show validation issue on assistant, but there isnt any issues");
    }
    showLoadingOverlayUntilTime = -999.0f;
    ShowBottomBarAssistant(true);
    RefreshAssistantPanel();
}

void BivoMatchAssistantOverlayScript::HandleClickTopBarButton() {
    BivoCurrentMatch* match = Match();
    if (match == nullptr) {
        return;
    }
    PlayButtonSound();
    if (IsActiveAndVisible()) {
        HideBottomBarAssistant();
        return;
    }
    if (match->activeValidationIssues.empty()) {
        ShowBottomBarAssistant(true);
        return;
    }
    // Null means that no issue counts as new; the bar then opens on whatever the refresh selects.
    const auto first = match->GetFirstNewValidationIssue();
    if (first == nullptr) {
        ShowBottomBarAssistant(true);
        return;
    }
    // Must come before the next call, which throws when the screen has no current issue.
    screenScript->ShowValidationIssueAnimation(first);
    ShowAssistantForCurrentValidationIssue();
}

// ---------------------------------------------------------------------------------------------
// Buttons of the bar

void BivoMatchAssistantOverlayScript::HandleClickNextPrevIssue(bool isNext) {
    BivoCurrentMatch* match = Match();
    if (match == nullptr) {
        return;
    }
    PlayButtonSound();
    if (match->activeValidationIssues.size() > 1) {
        // Starts the loading overlay for half a second: a press at 12.0 keeps it up to 12.5, and
        // UpdateLoadingOverlay hides the issue text meanwhile.
        showLoadingOverlayUntilTime = Now() + TIME_SHOW_LOADING_SECS;
        // Stepping needs a starting point, so without a selection it starts from the first issue.
        if (screenScript->GetCurrentShowingValidationIssue() == nullptr) {
            screenScript->SetCurrentShowingValidationIssue(match->activeValidationIssues.front());
        }
        screenScript->ShowNextPrevValidationIssue(isNext);
    }
    // Refreshed before centring, because the refresh may replace the selected issue and the view
    // should go to the one finally shown.
    RefreshAssistantPanel();
    CenterScreenOnCurrentIssue();
}

void BivoMatchAssistantOverlayScript::HandleClickCloseAssistant() {
    BivoCurrentMatch* match = Match();
    if (match == nullptr || match->IsTutorialMatch()) {
        return;
    }
    PlayButtonSound();
    // With the hint shop open, closing goes back one level to the face behind it; another press
    // then closes the bar. On a tutorial match the press is ignored altogether.
    if (isUseHintPanelVisible) {
        isUseHintPanelVisible = false;
        RefreshAssistantPanel();
    } else {
        HideBottomBarAssistant();
    }
}

void BivoMatchAssistantOverlayScript::HandleClickLeftButtonNeedHints() {
    PlayButtonSound();
    isUseHintPanelVisible = true;
    RefreshAssistantPanel();
}

void BivoMatchAssistantOverlayScript::HandleClickUseHint() {
    BivoCurrentMatch* match = Match();
    BivoAssistantServices* services = GetServices();
    if (match == nullptr || services == nullptr || screenScript == nullptr) {
        return;
    }
    const float now = Now();
    // Keeps a double press from buying two hints: after a press at 10.0, further ones are ignored
    // until 12.0. The starting value of -999 lets the first press through.
    if (screenScript->IsAnimatingHintRightNow() || now < lastClickUseHintTime + 2.0f) {
        return;
    }
    // Stored before the coins are checked, so a press that ends in the not-enough-coins message
    // also starts the two seconds.
    lastClickUseHintTime = now;
    services->PlayButtonSound();

    const int coins = services->GetNumberOfCoins();
    const int price = match->GetHintPriceInCoins();
    if (coins < price) {
        services->ShowToast(services->GetNotEnoughCoinsForHint(coins, price));
        RefreshAssistantPanel();
        return;
    }
    // The hint is built before any coins are spent, so a board with no hint left costs nothing.
    const auto hint = match->BuildNewHint();
    if (!hint.has_value()) {
        services->SendNoMoreHintsBug();
        return;
    }
    // An EASY board gives its hint without spending. Elsewhere, when the coins left no longer
    // cover another hint, a video is loaded ahead so that it can be offered without a wait.
    if (match->boardRaw->diffType != BivoDifficultyType::EASY) {
        services->SpendCoins(price);
        if (services->GetNumberOfCoins() < price) {
            services->PreloadRewardedVideoIfPossible();
        }
    }
    screenScript->ShowHintAnimationAndOpenSquares(*hint);
    RefreshAssistantPanel();
    HideBottomBarAssistant();
}

void BivoMatchAssistantOverlayScript::HandleClickWatchVideo() {
    BivoAssistantServices* services = GetServices();
    if (services == nullptr) {
        return;
    }
    services->PlayButtonSound();
    // The press does not start the video itself; it opens a ten-second window in which
    // UpdateRewardedVideoWait starts it once loaded. A video that is already loaded goes the same
    // way, in a following Update.
    isPendingStartRewardedVideoTimeout = Now() + 10.0f;
    if (!services->HasRewardedVideoLoaded(false)) {
        services->PreloadRewardedVideoIfPossible();
        services->ShowToast(services->GetPhraseLoadingVideo());
    }
}

void BivoMatchAssistantOverlayScript::UpdateRewardedVideoWait() {
    // A negative time means that no video is awaited.
    if (isPendingStartRewardedVideoTimeout < 0.0f) {
        return;
    }
    BivoAssistantServices* services = GetServices();
    // When the window has passed the wait ends without a message, and a video that loads later
    // does not start by itself.
    if (services == nullptr || Now() > isPendingStartRewardedVideoTimeout) {
        isPendingStartRewardedVideoTimeout = -999.0f;
        return;
    }
    if (services->HasRewardedVideoLoaded(true)) {
        // Cleared before the video is shown, so a later frame cannot start it a second time.
        isPendingStartRewardedVideoTimeout = -999.0f;
        HideBottomBarAssistant();
        services->ShowRewardedVideoMatchHints();
    }
}

void BivoMatchAssistantOverlayScript::UpdateLoadingOverlay() {
    if (linkRightBlockOverlayLoading == nullptr) {
        return;
    }
    const bool shouldShow = Now() <= showLoadingOverlayUntilTime;
    // Acts on a change only, so the refresh below runs once when the overlay appears and once when
    // it goes, not every frame.
    if (shouldShow == linkRightBlockOverlayLoading->IsActiveSelf()) {
        return;
    }
    linkRightBlockOverlayLoading->SetActive(shouldShow);
    if (linkRightBlocksIssueInfoBody != nullptr && linkRightBlocksIssueInfoBody->GetText()) {
        // The text is made transparent instead of being switched off, so its node stays active
        // under the overlay and its content can be replaced meanwhile.
        linkRightBlocksIssueInfoBody->GetText()->color =
            linkRightBlocksIssueInfoBody->GetText()->color.WithAlpha(shouldShow ? 0.0f : 1.0f);
    }
    if (!shouldShow) {
        showLoadingOverlayUntilTime = -999.0f;
    }
    RefreshAssistantPanel();
}

// ---------------------------------------------------------------------------------------------
// Tutorial face

void BivoMatchAssistantOverlayScript::ShowAssistantTutorial(
    BivoTutorialStepSeqCodeType stepSeqCode) {
    // Read before the next call, which clears isTutorialVisible; afterwards every step would look
    // like the first one.
    const bool wasShown = isTutorialVisible;
    ShowBottomBarAssistant(false);
    isTutorialVisible = true;
    lastActiveTutorialStep = stepSeqCode;
    // Starting the slot replaces a fade still under way, so two fades never pull the opacity in
    // opposite directions.
    fadeSlot_.Start(AnimateFadeInTutorialStep(wasShown));
}

// Leaves the bar open: the refresh brings back the issue or no-issues face and takes away the
// tutorial's lift.
void BivoMatchAssistantOverlayScript::HideAssistantTutorial() {
    isTutorialVisible = false;
    RefreshAssistantPanel();
}

Sequence BivoMatchAssistantOverlayScript::AnimateFadeInTutorialStep(bool makeFadeOutAnim) {
    CanvasGroup* group = linkContainerGroup;
    if (makeFadeOutAnim) {
        while (group != nullptr && group->GetAlpha() > 0.0f) {
            // Falls by 0.8 a second, so a full fade takes 1.25 seconds; a frame of 0.02 seconds
            // takes off 0.016. The clamp makes it land on exactly 0 and ends the loop.
            group->SetAlpha(std::max(0.0f, group->GetAlpha() - 0.8f * FrameTime()));
            co_await WaitFrames(1);
        }
        // The old step's words stay until the group is invisible, so the change of text and
        // position is not seen.
        RefreshAssistantPanel();
        co_await WaitSeconds(0.1);
    } else {
        if (group != nullptr) {
            // On first showing there is nothing to fade out: the group goes straight to 0 before
            // the refresh, so the new text does not flash up.
            group->SetAlpha(0.0f);
        }
        RefreshAssistantPanel();
        co_await WaitSeconds(0.4);
    }
    co_await FadeInContainer();
}

Sequence BivoMatchAssistantOverlayScript::FadeInContainer() {
    CanvasGroup* group = linkContainerGroup;
    // Rises from whatever opacity the group has now, at the same rate as the fade-out. Without a
    // group it ends at once and the bar simply stays visible.
    while (group != nullptr && group->GetAlpha() < 1.0f) {
        group->SetAlpha(std::min(1.0f, group->GetAlpha() + 0.8f * FrameTime()));
        co_await WaitFrames(1);
    }
}

}  // namespace bivo
