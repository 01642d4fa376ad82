/*
 * Reacts to the match screen's panel buttons and drag controls by changing settings, panels or the
 * camera. It reaches the match and the screen through BivoMatchPanelsHost and the stored settings
 * through BivoPanelServices. Settings handlers change the stored value first and then call
 * RefreshSettingsPanel, which reads everything back, so the lines show what is stored. The panels
 * share one container: to show one, the code hides them all, then switches on the container and
 * the panel. Zoom runs both ways, from the slider to the camera in HandleOnSliderChangedZoom and
 * from the camera to the slider in SyncSliderToCamera.
 */
#include "match_screen/panels_script.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "match_screen/assistant_overlay_script.h"
#include "match_screen/match_camera_script.h"
#include "match_screen/match_time.h"
#include "match_screen/panel_services.h"
#include "match_screen/panels_host.h"
#include "model/current_match.h"
#include "platform/core/log.h"
#include "platform/device/engine.h"
#include "platform/device/system_services.h"
#include "platform/render/camera.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/slider.h"
#include "services/licence_notices.h"

namespace bivo {

namespace {

// Lets the handlers run on a screen where some of the linked nodes were not built: a null node is
// skipped.
void SetActiveIf(Node* node, bool active) {
    if (node != nullptr) {
        node->SetActive(active);
    }
}

// A missing bar counts as height 0, so the overlay then reaches to that edge of the screen.
float RectHeight(const Node* node) {
    if (node == nullptr || node->GetRectTransform() == nullptr) {
        return 0.0f;
    }
    // A bar anchored at one edge has its height in its size delta, up to date even before the
    // next layout pass.
    const RectTransform& rt = *node->GetRectTransform();
    // With equal anchors the size delta is the height itself. With stretched anchors it is only
    // the difference from the parent's height, so the laid-out height has to be asked for.
    return rt.anchorMin.y == rt.anchorMax.y ? rt.sizeDelta.y : rt.GetHeight();
}

}  // namespace

BivoMatchPanelsScript::BivoMatchPanelsScript(BivoMatchPanelsHost& screen,
                                             std::unique_ptr<BivoPanelServices> panelServices)
    : screen_(screen), panelServices_(std::move(panelServices)) {}

// Defined here, where BivoPanelServices is a complete type, because the unique_ptr needs that to
// delete it.
BivoMatchPanelsScript::~BivoMatchPanelsScript() = default;

// The previous services are destroyed at once, so no pointer to them may be kept. The new ones
// must not be null: the handlers use them without a check.
void BivoMatchPanelsScript::SetPanelServices(std::unique_ptr<BivoPanelServices> panelServices) {
    panelServices_ = std::move(panelServices);
}

// No match counts as finished, so one test turns away both cases. Callers that get false may use
// the match without checking for null.
bool BivoMatchPanelsScript::IsFinished() const {
    const BivoCurrentMatch* match = screen_.GetCurrentMatch();
    return match == nullptr || match->hasFinished;
}

// The order matters: the match is read only after IsFinished has ruled out null.
bool BivoMatchPanelsScript::IsFinishedOrTutorial() const {
    return IsFinished() || screen_.GetCurrentMatch()->IsTutorialMatch();
}

bool BivoMatchPanelsScript::IsZoomAndDragAllowed() const {
    const BivoCurrentMatch* match = screen_.GetCurrentMatch();
    return match != nullptr && match->IsZoomAndDragAllowed();
}

void BivoMatchPanelsScript::PlayButtonSound() {
    screen_.GetServices().PlayButtonSound();
}

// Whether the top bar button shows is decided once here, so a match that starts to allow zoom and
// drag later would need this to run again.
void BivoMatchPanelsScript::Start() {
    // The overlay starts hidden; its rect is laid out between the top bar and the banner.
    if (linkOverlayV2PanelSlidersCG != nullptr) {
        linkOverlayV2PanelSlidersCG->SetAlpha(0.0f);
    }
    SetActiveIf(linkOverlayV2PanelSlidersRT, false);
    SetActiveIf(linkSubpanelHelpTwoFingers, false);
    if (linkTopBarButtonShowDragControls != nullptr) {
        linkTopBarButtonShowDragControls->GetNode().SetActive(IsZoomAndDragAllowed());
    }
    RefreshDragOverlaySizeDeltas();
}

// Only the slider is kept up here. The overlay's fade moves on only when
// UpdateDragControlsOverlayFade is called, once per frame, since each call advances it by one
// frame's time.
void BivoMatchPanelsScript::Update() {
    SyncSliderToCamera();
}

// ---------------------------------------------------------------------------------------------
// Panels

void BivoMatchPanelsScript::ShowPanelSettings() {
    BivoCurrentMatch* match = screen_.GetCurrentMatch();
    if (match == nullptr || match->hasFinished) {
        return;
    }
    if (match->IsTutorialMatch()) {
        // The tutorial has no settings: a second request leaves the board.
        ++tutorialExitMatchCount;
        if (tutorialExitMatchCount >= 2) {
            screen_.ExitMatchScreen();
        }
        return;
    }
    // Hiding comes first because it also switches off the container; done afterwards, it would
    // close the panel just opened.
    screen_.HideAllPanels();
    SetActiveIf(screen_.GetPanelsContainer(), true);
    SetActiveIf(screen_.GetSettingsPanel(), true);
    RefreshSettingsPanel();
}

// Switching off the container already hides everything inside it. The panels are switched off one
// by one as well, because otherwise the last one would reappear beside the next panel that
// switches the container on. The two-finger tip is left alone.
void BivoMatchPanelsScript::HideAllPanels() {
    SetActiveIf(screen_.GetPanelsContainer(), false);
    SetActiveIf(linkPanelRestartMatch, false);
    SetActiveIf(linkPanelHelp, false);
    SetActiveIf(linkPanelHintsHelp, false);
    SetActiveIf(screen_.GetSettingsPanel(), false);
}

// The container stands for all panels, which holds as long as every panel is shown and hidden
// together with it.
bool BivoMatchPanelsScript::IsAnyPanelVisible() const {
    return screen_.GetPanelsContainer() != nullptr && screen_.GetPanelsContainer()->IsActiveSelf();
}

void BivoMatchPanelsScript::RefreshSettingsPanel() {
    if (linkSettingsLinePalette != nullptr) {
        if (Node* label = linkSettingsLinePalette->FindChild("Text")) {
            // The line's words by palette, in the order of the palette types.
            static constexpr std::array<std::array<const char*, 2>, 3> WORDS = {{
                {"MatchSettingsPaletteStandard", "Colours: standard"},
                {"MatchSettingsPaletteColorBlind", "Colours: colour-blind"},
                {"MatchSettingsPaletteDark", "Colours: dark"},
            }};
            // The palette type is used directly as an index into three rows, so a new type needs a
            // row at the same position; without it the read goes past the end.
            const auto& words = WORDS[static_cast<std::size_t>(panelServices_->GetPaletteType())];
            label->GetText()->text =
                screen_.GetServices().GetTranslatedText(words[0]).value_or(words[1]);
        }
    }
    const bool soundOn = panelServices_->IsSoundEnabled();
    SetActiveIf(linkSettingsLineSoundOn, soundOn);
    SetActiveIf(linkSettingsLineSoundOff, !soundOn);
    const bool zoomAllowed = IsZoomAndDragAllowed();
    const bool dragControlsOn = screen_.AreDragControlsShown();
    // Three outcomes: the on line, the off line, or neither when the match does not allow zoom and
    // drag.
    SetActiveIf(linkSettingsLineZoomOn, zoomAllowed && dragControlsOn);
    SetActiveIf(linkSettingsLineZoomOff, zoomAllowed && !dragControlsOn);
}

// The result tells the caller whether there was a tip to close, so a tap or a back press can be
// treated as used up by it.
bool BivoMatchPanelsScript::CloseHelpTwoFingersIfShown() {
    if (linkSubpanelHelpTwoFingers == nullptr || !linkSubpanelHelpTwoFingers->IsActiveSelf()) {
        return false;
    }
    linkSubpanelHelpTwoFingers->SetActive(false);
    return true;
}

void BivoMatchPanelsScript::ShowSubpanelHelpTwoFingersIfNeeded() {
    // Both gestures must have been used. A player who has zoomed but never dragged with two
    // fingers still gets the tip, and one who knows both has it hidden if it was showing.
    const bool knowsTwoFingers =
        panelServices_->HasUsedTwoFingerToDrag() && panelServices_->HasUsedTwoFingerToZoom();
    SetActiveIf(linkSubpanelHelpTwoFingers, !knowsTwoFingers);
}

// ---------------------------------------------------------------------------------------------
// Button handlers

void BivoMatchPanelsScript::HandleClickCloseSettingsPanel() {
    PlayButtonSound();
    screen_.HideAllPanels();
}

void BivoMatchPanelsScript::HandleClickPanelBkg() {
    // The backdrop lies behind every panel, but only the settings close on a tap beside them. The
    // restart question and the help pages stay until one of their own buttons is pressed.
    if (screen_.GetSettingsPanel() != nullptr &&
        screen_.GetSettingsPanel()->IsActiveInHierarchy()) {
        HandleClickCloseSettingsPanel();
    }
}

void BivoMatchPanelsScript::HandleClickSettingsSoundOnOff() {
    if (IsFinishedOrTutorial()) {
        return;
    }
    PlayButtonSound();
    panelServices_->SetSoundEnabled(!panelServices_->IsSoundEnabled());
    RefreshSettingsPanel();
}

void BivoMatchPanelsScript::HandleClickSettingsPalette() {
    if (IsFinishedOrTutorial()) {
        return;
    }
    PlayButtonSound();
    const BivoPaletteType next = BivoPaletteTypeMethods::Next(panelServices_->GetPaletteType());
    // Stored before the refresh, because RefreshSettingsPanel takes the palette's name from the
    // services and would otherwise show the old one. Repainting the board is a separate step that
    // storing does not replace.
    panelServices_->SetPaletteType(next);
    screen_.ApplyBoardPalette(next);
    RefreshSettingsPanel();
}

void BivoMatchPanelsScript::HandleClickSettingsZoomOnOff() {
    if (IsFinishedOrTutorial()) {
        return;
    }
    PlayButtonSound();
    screen_.SetDragControlsShown(!screen_.AreDragControlsShown());
    RefreshSettingsPanel();
}

void BivoMatchPanelsScript::HandleClickSettingsGetHints() {
    if (IsFinishedOrTutorial()) {
        return;
    }
    PlayButtonSound();
    // The panels go away first so that the hints appear over a visible board, and the assistant's
    // bar is brought up before its hint button is pressed for the player.
    screen_.HideAllPanels();
    if (screen_.GetAssistantScript() != nullptr) {
        screen_.GetAssistantScript()->ShowBottomBarAssistant(true);
        screen_.GetAssistantScript()->HandleClickLeftButtonNeedHints();
    }
}

void BivoMatchPanelsScript::HandleClickSettingsShowControlsHelp() {
    if (IsFinishedOrTutorial()) {
        return;
    }
    PlayButtonSound();
    screen_.HideAllPanels();
    // The help: the rules of the board and how to move it.
    SetActiveIf(screen_.GetPanelsContainer(), true);
    SetActiveIf(linkPanelHelp, true);
}

void BivoMatchPanelsScript::HandleClickSettingsShowRestartConfirmation() {
    if (IsFinishedOrTutorial()) {
        return;
    }
    PlayButtonSound();
    // The assistant is closed as soon as the question is asked. Cancelling only hides the panels
    // and does not bring it back.
    if (screen_.GetAssistantScript() != nullptr) {
        screen_.GetAssistantScript()->HandleClickCloseAssistant();
    }
    screen_.HideAllPanels();
    SetActiveIf(screen_.GetPanelsContainer(), true);
    SetActiveIf(linkPanelRestartMatch, true);
}

void BivoMatchPanelsScript::HandleClickSettingsExitMatch() {
    if (IsFinishedOrTutorial()) {
        return;
    }
    PlayButtonSound();
    screen_.ExitMatchScreen();
}

void BivoMatchPanelsScript::HandleClickRestartMatchAccept() {
    PlayButtonSound();
    screen_.HideAllPanels();
    screen_.ExecuteRestartMatch();
}

void BivoMatchPanelsScript::HandleClickRestartCancel() {
    PlayButtonSound();
    screen_.HideAllPanels();
}

void BivoMatchPanelsScript::HandleClickCloseHelp() {
    PlayButtonSound();
    screen_.HideAllPanels();
}

void BivoMatchPanelsScript::HandleClickShowHintsHelp() {
    PlayButtonSound();
    // Only the pages are swapped. HideAllPanels would switch off the container too, and the hints
    // page would stay invisible.
    SetActiveIf(linkPanelHelp, false);
    SetActiveIf(linkPanelHintsHelp, true);
}

void BivoMatchPanelsScript::HandleClickBackFromHintsHelp() {
    PlayButtonSound();
    SetActiveIf(linkPanelHintsHelp, false);
    SetActiveIf(linkPanelHelp, true);
}

void BivoMatchPanelsScript::HandleClickHelpLicences() {
    PlayButtonSound();
    const std::string address = LicenceNoticesAddress(GetEngine().GetResources().Folder());
    // An empty address means there are no notices to open. The tap then leaves a warning in the
    // log and the help page stays as it is.
    if (address.empty()) {
        Log::Warning("The licence notices are not installed beside " +
                     GetEngine().GetResources().Folder().string());
        return;
    }
    GetEngine().GetSystem().OpenUrl(address);
}

void BivoMatchPanelsScript::HandleClickCloseHelpTwoFingers() {
    PlayButtonSound();
    SetActiveIf(linkSubpanelHelpTwoFingers, false);
}

void BivoMatchPanelsScript::HandleClickTopBarShowHideDragControls() {
    if (IsFinished() || !IsZoomAndDragAllowed()) {
        return;
    }
    CloseHelpTwoFingersIfShown();
    PlayButtonSound();
    // The choice follows what is visible and not the requested state. A tap while the overlay is
    // fading out at alpha 0.3 brings it back, and one at 0.7 hides it.
    if (GetDragControlsOverlayAlpha() >= 0.5f) {
        screen_.SetDragControlsShown(false);
        return;
    }
    screen_.SetDragControlsShown(true);
    // Showing the drag controls puts the assistant's bottom bar away; the branch above that hides
    // them leaves the assistant untouched.
    if (screen_.GetAssistantScript() != nullptr) {
        screen_.GetAssistantScript()->HideBottomBarAssistant();
    }
    ShowSubpanelHelpTwoFingersIfNeeded();
}

void BivoMatchPanelsScript::HandleClickHideDragControls() {
    if (IsFinished()) {
        return;
    }
    PlayButtonSound();
    screen_.SetDragControlsShown(false);
}

void BivoMatchPanelsScript::HandleClickedButtonOverlaySlidersShow() {
    PlayButtonSound();
    SetOverlayControlsShown(true);
    RefreshDragOverlaySizeDeltas();
}

void BivoMatchPanelsScript::HandleClickedButtonOverlaySlidersHide() {
    PlayButtonSound();
    SetOverlayControlsShown(false);
    RefreshDragOverlaySizeDeltas();
}

// Switches the controls and the two corner buttons as a set: the fold button goes with the
// controls, the other one is shown in their absence. Null links are skipped.
void BivoMatchPanelsScript::SetOverlayControlsShown(bool shown) {
    for (auto [node, active] : {std::pair{linkOverlaySlidersControls, shown},
                                std::pair{linkButtonOverlaySlidersHide, shown},
                                std::pair{linkButtonOverlaySlidersShow, !shown}}) {
        if (node != nullptr) {
            node->SetActive(active);
        }
    }
}

void BivoMatchPanelsScript::HandleOnSliderChangedZoom(float value) {
    if (!IsZoomAndDragAllowed() || screen_.GetCameraScript() == nullptr) {
        return;
    }
    BivoMatchCameraScript& camera = *screen_.GetCameraScript();
    const float v = std::clamp(value, 0.0f, 1.0f);
    // Value 0 is the nearest view and 1 the farthest. With limits of 4 and 12, a slider value of
    // 0.25 gives 4 + 8 * 0.25 = 6.
    camera.SetCameraZoomToValue(
        camera.boardMinZoomIn + (camera.boardMaxZoomOut - camera.boardMinZoomIn) * v,
        BivoZoomDragChangeSource::FROM_SLIDER);
}

void BivoMatchPanelsScript::HandleClickClockText() {
    PlayButtonSound();
    if (linkClockBlockAlpha != nullptr) {
        // Each tap flips the clock between hidden and shown. This comes before the check for a
        // finished match, so it works after the end too.
        linkClockBlockAlpha->SetAlpha(linkClockBlockAlpha->GetAlpha() <= 0.1f ? 1.0f : 0.0f);
    }
    BivoCurrentMatch* match = screen_.GetCurrentMatch();
    if (match == nullptr || match->hasFinished) {
        return;
    }
    // Cheat mode wins when both switches are on: the board is finished and no time is added.
    if (panelServices_->IsDebugCheatModeActive()) {
        screen_.PostCommand(BivoMatchCommand::DebugFinish());
    } else if (panelServices_->IsDebugForceIncrementMatchTime()) {
        match->AddPlayedSeconds(1500.0f);
    }
}

// ---------------------------------------------------------------------------------------------
// Drag controls

void BivoMatchPanelsScript::HandleScreenDragButtonIsPressed(BivoDirectionType dirType) {
    if (IsFinished() || screen_.GetCameraScript() == nullptr) {
        return;
    }
    // Up is the starting value, so the switch needs no case for it and the default branch leaves
    // it as it is.
    Vec2 dir{0.0f, 1.0f};
    switch (dirType) {
        case BivoDirectionType::RIGHT:
            dir = {1.0f, 0.0f};
            break;
        case BivoDirectionType::DOWN:
            dir = {0.0f, -1.0f};
            break;
        case BivoDirectionType::LEFT:
            dir = {-1.0f, 0.0f};
            break;
        default:
            break;
    }
    // Scaling by the camera's zoom keeps the speed the same on screen: zoomed out twice as far,
    // the view travels twice the distance in the world. The frame time makes it independent of the
    // frame rate.
    const float step = ARROW_SPEED_HALF_HEIGHTS_PER_SECOND * MatchFrameTime(*this) *
                       screen_.GetCameraScript()->GetCameraOrtho();
    // The camera takes a finger's delta (the board follows the finger): give it negated so the
    // view itself goes the arrow's way.
    screen_.GetCameraScript()->MoveCameraByDelta({-dir.x * step, -dir.y * step},
                                                 BivoZoomDragChangeSource::FROM_WORLD_TOUCH);
}

float BivoMatchPanelsScript::GetDragControlsOverlayAlpha() const {
    return linkOverlayV2PanelSlidersCG != nullptr ? linkOverlayV2PanelSlidersCG->GetAlpha() : 0.0f;
}

void BivoMatchPanelsScript::UpdateDragControlsOverlayFade() {
    if (linkOverlayV2PanelSlidersCG == nullptr) {
        return;
    }
    const float a = linkOverlayV2PanelSlidersCG->GetAlpha();
    const float target = screen_.GetDragControlsOverlayTarget();
    // Comparing floats exactly works here because the last line stores the target itself once the
    // alpha is within 0.001 of it. At rest, an alpha of 0.1 or less switches the node off, so
    // hidden controls take no taps.
    if (a == target) {
        SetActiveIf(linkOverlayV2PanelSlidersRT, a > 0.1f);
        return;
    }
    // The node has to be active for the fade to be seen, so it is switched on before the first
    // step in either direction.
    SetActiveIf(linkOverlayV2PanelSlidersRT, true);
    const float step = OVERLAY_FADE_PER_SECOND * MatchFrameTime(*this);
    float next = a;
    if (next < target) {
        next += step;
    }
    if (target < next) {
        next -= step;
    }
    // Keeps a fade-out from going below zero: 0.03 less a step of 0.05 gives -0.02, which becomes
    // 0 and so ends on the target.
    next = std::clamp(next, 0.0f, 1.0f);
    linkOverlayV2PanelSlidersCG->SetAlpha(std::fabs(next - target) < 0.001f ? target : next);
}

void BivoMatchPanelsScript::RefreshDragOverlaySizeDeltas() {
    if (linkOverlayV2PanelSlidersRT == nullptr ||
        linkOverlayV2PanelSlidersRT->GetRectTransform() == nullptr) {
        return;
    }
    const float a = RectHeight(screen_.GetTopBarRect());
    const float b = RectHeight(screen_.GetBottomBannerRect());
    RectTransform& rt = *linkOverlayV2PanelSlidersRT->GetRectTransform();
    rt.anchorMin = {0.0f, 0.0f};
    rt.anchorMax = {1.0f, 1.0f};
    rt.pivot = {0.5f, 0.5f};
    // With anchors on all corners, the size delta is what is taken off the canvas height. For a
    // top bar of 200 and a banner of 100 the overlay is 300 shorter and its middle moves by (100 -
    // 200) / 2 = -50, so its edges meet both bars.
    rt.sizeDelta = {0.0f, -(a + b)};
    linkOverlayV2PanelSlidersRT->SetLocalPosition(0.0f, (b - a) / 2.0f);
}

void BivoMatchPanelsScript::SyncSliderToCamera() {
    // While the overlay shows, the slider follows zooms made by pinch or wheel.
    if (linkSliderZoom == nullptr || linkSliderZoom->IsDragging() ||
        screen_.GetCameraScript() == nullptr || linkOverlayV2PanelSlidersRT == nullptr ||
        !linkOverlayV2PanelSlidersRT->IsActiveSelf()) {
        return;
    }
    const BivoMatchCameraScript& camera = *screen_.GetCameraScript();
    const float range = camera.boardMaxZoomOut - camera.boardMinZoomIn;
    // Equal limits leave nothing to zoom and would make the division below one by zero, so the
    // slider keeps its place.
    if (range <= 0.0f) {
        return;
    }
    // The reverse of the sum in HandleOnSliderChangedZoom: with limits of 4 and 12, a camera at 6
    // gives (6 - 4) / 8 = 0.25. A change to one formula needs the same change in the other, or the
    // slider jumps after a drag.
    linkSliderZoom->SetValue((camera.GetCameraOrtho() - camera.boardMinZoomIn) / range, false);
}

}  // namespace bivo
