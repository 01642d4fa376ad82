#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/types.h"
#include "platform/scene/behaviour.h"

namespace bivo {

class BivoMatchPanelsHost;
class BivoPanelServices;
class Button;
class CanvasGroup;
class Node;
class Slider;

// The match screen's modal panels (settings, restart confirmation, help), the top bar's
// drag-controls button and the clock's tap, the two-finger help, and the drag-controls overlay
// with its zoom slider and arrow buttons. It lives on the screen object beside the controller,
// which calls its per-frame fade and forwards its panel entry points here.
class BivoMatchPanelsScript : public Behaviour {
public:
    static constexpr float OVERLAY_FADE_PER_SECOND = 3.0f;
    static constexpr float ARROW_SPEED_HALF_HEIGHTS_PER_SECOND = 1.2f;

    BivoMatchPanelsScript(BivoMatchPanelsHost& screen,
                          std::unique_ptr<BivoPanelServices> panelServices);
    ~BivoMatchPanelsScript() override;

    BivoPanelServices& GetPanelServices() const { return *panelServices_; }
    void SetPanelServices(std::unique_ptr<BivoPanelServices> panelServices);

    // ---- Panels.
    void ShowPanelSettings();
    // Hides the panels of this script and the panel container (the controller's HideAllPanels
    // also hides the tutorial's panel).
    void HideAllPanels();
    bool IsAnyPanelVisible() const;
    void RefreshSettingsPanel();
    bool CloseHelpTwoFingersIfShown();
    void ShowSubpanelHelpTwoFingersIfNeeded();

    // ---- Button handlers.
    void HandleClickCloseSettingsPanel();
    void HandleClickPanelBkg();
    void HandleClickSettingsSoundOnOff();
    // The palette line: the board takes the next palette at once and keeps it.
    void HandleClickSettingsPalette();
    void HandleClickSettingsZoomOnOff();
    void HandleClickSettingsGetHints();
    void HandleClickSettingsShowControlsHelp();
    void HandleClickSettingsShowRestartConfirmation();
    void HandleClickSettingsExitMatch();
    void HandleClickRestartMatchAccept();
    void HandleClickRestartCancel();
    void HandleClickCloseHelp();
    // The how-to-play panel's page of the next step's rules, and the way back from it.
    void HandleClickShowHintsHelp();
    void HandleClickBackFromHintsHelp();
    // Opens the licence notices (LicenceNoticesAddress) with the system.
    void HandleClickHelpLicences();
    void HandleClickCloseHelpTwoFingers();
    void HandleClickTopBarShowHideDragControls();
    void HandleClickHideDragControls();
    // The overlay's fold buttons: hide folds the arrows and the zoom bar away (the overlay and
    // its close button stay), show brings them back; both sound and lay the overlay out again.
    void HandleClickedButtonOverlaySlidersShow();
    void HandleClickedButtonOverlaySlidersHide();
    void HandleOnSliderChangedZoom(float value);
    void HandleClickClockText();

    // ---- Drag controls.
    // Every frame while an arrow button is held: moves the view that way at 1.2 half-heights of
    // the view per second.
    void HandleScreenDragButtonIsPressed(BivoDirectionType dirType);
    void UpdateDragControlsOverlayFade();
    void RefreshDragOverlaySizeDeltas();
    float GetDragControlsOverlayAlpha() const;

    // Menu requests in the tutorial board (the second one leaves the board).
    std::int32_t tutorialExitMatchCount = 0;

    // ---- Layout links (set by the panels layout).
    Node* linkPanelRestartMatch = nullptr;
    Node* linkPanelHelp = nullptr;
    Node* linkPanelHintsHelp = nullptr;
    Node* linkSettingsLinePalette = nullptr;
    Node* linkSettingsLineSoundOn = nullptr;
    Node* linkSettingsLineSoundOff = nullptr;
    Node* linkSettingsLineZoomOn = nullptr;
    Node* linkSettingsLineZoomOff = nullptr;
    Node* linkSubpanelHelpTwoFingers = nullptr;
    Button* linkTopBarButtonShowDragControls = nullptr;
    Node* linkOverlayV2PanelSlidersRT = nullptr;
    CanvasGroup* linkOverlayV2PanelSlidersCG = nullptr;
    Slider* linkSliderZoom = nullptr;
    Node* linkOverlaySlidersControls = nullptr;
    // The strips behind the move buttons, outside the free area.
    std::vector<Node*> linkOverlayGutters;
    Node* linkButtonOverlaySlidersShow = nullptr;
    Node* linkButtonOverlaySlidersHide = nullptr;
    CanvasGroup* linkClockBlockAlpha = nullptr;

protected:
    void Start() override;
    void Update() override;

private:
    bool IsFinished() const;
    bool IsFinishedOrTutorial() const;
    bool IsZoomAndDragAllowed() const;
    void PlayButtonSound();
    void SyncSliderToCamera();
    void SetOverlayControlsShown(bool shown);

    BivoMatchPanelsHost& screen_;
    std::unique_ptr<BivoPanelServices> panelServices_;
};

}  // namespace bivo
