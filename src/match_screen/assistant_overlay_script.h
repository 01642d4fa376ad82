#pragma once

#include <memory>
#include <optional>

#include "match_screen/assistant_services.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/sequence_slot.h"
#include "tutorial/tutorial_types.h"

namespace bivo {

class BivoCurrentMatch;
class BivoMatchCameraScript;
class BivoAssistantHost;
class BivoNextStepScript;
class Button;
class CanvasGroup;
class Node;

// The assistant bar at the bottom of the match screen, above the advert banner. Three faces: the
// current rule violations with next / previous and the explanation of the selected one, the hint
// shop (a hint for coins, or a video for coins), and on the tutorial board the tutorial's text.
// The top-bar button opens and closes it and carries a badge with the number of issues. It lives
// on the screen object beside the controller, whose issue display owns the selected issue and
// whose hint sequence opens the hinted squares.
class BivoMatchAssistantOverlayScript : public Behaviour {
public:
    static constexpr float TIME_SHOW_LOADING_SECS = 0.5f;
    static constexpr float TUTORIAL_LIFT_CANVAS_UNITS = 140.0f;
    static constexpr int COINS_GIVEN_MATCH_VIDEO = 7;
    // The hint button's opacity while the coins owned do not pay for a hint (as faint as the
    // keyboard focus still reaches).
    static constexpr float USE_HINT_UNAFFORDABLE_ALPHA = 0.5f;
    // Where "Next step" stands in its button beside the price's coin (its box then ends 8 units
    // short of the coin).
    static constexpr float NEXT_STEP_TEXT_X_BESIDE_PRICE = -50.0f;

    explicit BivoMatchAssistantOverlayScript(BivoAssistantHost& screen) : screenScript(&screen) {}

    // The game's services; the game manager's when none was given.
    void SetServices(std::unique_ptr<BivoAssistantServices> services);
    BivoAssistantServices* GetServices();

    // ---- Called by the controller.
    void RefreshAssistantPanel();
    void ShowBottomBarAssistant(bool setPendingRefresh);
    void HideBottomBarAssistant();
    void ShowAssistantForCurrentValidationIssue();
    void SetPendingRefresh() { isPendingRefresh = true; }
    void CenterScreenOnCurrentIssue();
    void ShowAssistantTutorial(BivoTutorialStepSeqCodeType stepSeqCode);
    void HideAssistantTutorial();
    bool IsShowingIssueInfo() const { return !isUseHintPanelVisible; }
    bool IsActiveAndVisible() const;

    // ---- Buttons.
    void HandleClickTopBarButton();
    void HandleClickNextPrevIssue(bool isNext);
    void HandleClickCloseAssistant();
    void HandleClickLeftButtonNeedHints();
    void HandleClickUseHint();
    void HandleClickWatchVideo();

    void RefreshNotificationBadges();
    void RecalculatePositionFromBannerSize();

    // ---- State (times are real-time clock values; -999 = none).
    bool isPendingRefresh = true;
    bool isUseHintPanelVisible = false;
    bool isTutorialVisible = false;
    std::optional<BivoTutorialStepSeqCodeType> lastActiveTutorialStep;
    float showLoadingOverlayUntilTime = -999.0f;
    float isPendingStartRewardedVideoTimeout = -999.0f;
    float lastClickUseHintTime = -999.0f;

    // ---- Layout links (set by the assistant layout).
    Node* linkTitleText = nullptr;
    Node* linkContainer = nullptr;
    CanvasGroup* linkContainerGroup = nullptr;
    Button* linkTopBarButtonAssistant = nullptr;
    Node* linkTopBarButtonAssistantBadgeImage = nullptr;
    Node* linkTopBarButtonAssistantBadgeText = nullptr;
    Node* linkRightBlocksNoIssues = nullptr;
    Node* linkRightBlocksIssueInfo = nullptr;
    Node* linkRightBlocksIssueInfoBody = nullptr;
    Node* linkRightBlocksUseHint = nullptr;
    Node* linkRightBlockOverlayLoading = nullptr;
    Node* linkBlockTutorial = nullptr;
    Node* linkTutorialBodyText = nullptr;
    Node* linkTutorialActionText = nullptr;
    Node* linkPanelUseHint = nullptr;
    Node* linkCoinsCountText = nullptr;
    Node* linkHintPriceText = nullptr;
    // The hint button's group: drawn faded while the coins owned do not pay for a hint.
    CanvasGroup* linkButtonUseHintGroup = nullptr;
    Node* linkTextCoinsEarnedOnWatchVideo = nullptr;
    Button* linkButtonNextIssue = nullptr;
    Button* linkButtonPrevIssue = nullptr;
    Button* linkButtonGetHints = nullptr;
    Button* linkButtonMinimize = nullptr;
    // The next step: its button under the no-issues words (with its price from HARD up), and
    // the face that shows a step's words with its "Do it" button.
    Button* linkButtonNextStep = nullptr;
    Node* linkButtonNextStepText = nullptr;
    Node* linkNextStepPrice = nullptr;
    Node* linkNextStepPriceText = nullptr;
    Node* linkRightBlocksNextStep = nullptr;
    Node* linkRightBlocksNextStepBody = nullptr;
    Button* linkButtonDoIt = nullptr;
    BivoNextStepScript* nextStepScript = nullptr;

    // The match screen it stands on, and its camera (found when the component is created).
    BivoAssistantHost* screenScript = nullptr;
    BivoMatchCameraScript* cameraScript = nullptr;

    // How far above the banner's backdrop the tutorial's bar reaches, in canvas units.
    float GetTutorialBarTopAboveBanner() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Sequence AnimateFadeInTutorialStep(bool makeFadeOutAnim);
    Sequence FadeInContainer();
    void UpdateRewardedVideoWait();
    void UpdateLoadingOverlay();
    void RefreshNextStep(BivoCurrentMatch& match, BivoAssistantServices& services);
    void PlayButtonSound();
    void SetText(Node* node, const std::string& text);
    void SetShown(Node* node, bool shown);
    void SetShown(Button* button, bool shown);
    BivoCurrentMatch* Match() const;
    float Now() const;
    float FrameTime() const;
    float GetBannerHeight() const;

    std::unique_ptr<BivoAssistantServices> services_;
    Subscription bannerSubscription_;
    // The tutorial text's fade: a next step's fade replaces the one under way.
    SequenceSlot fadeSlot_{*this};
};

}  // namespace bivo
