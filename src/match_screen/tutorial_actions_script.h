#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "model/types.h"
#include "platform/scene/behaviour.h"
#include "tutorial/tutorial_types.h"

namespace bivo {

class BivoCurrentMatch;
class BivoTutorialHost;
class BivoTutorialHandScript;
class BivoTutorialScreenAction;
class Node;

// The match screen's side of the tutorial, beside the controller on the screen object (as the
// panels and the assistant are): it carries out the tutorial manager's actions one per frame
// (full-screen panels, the assistant's tutorial face, the pointing hand, square and header
// flashes), shows the pictures of the full-screen panel, and keeps the gates that, for a few
// seconds after the hand moved, let through only what the hand shows. The controller calls its
// tick in its own step 7 and asks its gates before every tap and drag.
class BivoMatchTutorialScript : public Behaviour {
public:
    // A tap or drag that does not follow the hand is held back this long after the hand moved.
    static constexpr float TIME_TUTORIAL_CLICK_BLOCKED_SECS = 4.0f;

    explicit BivoMatchTutorialScript(BivoTutorialHost& screen) : screen_(screen) {}

    // One frame of the tutorial: the rule example's turn, the manager's tick and its next action.
    void UpdateTutorialTick();
    void CarryOutTutorialAction(const BivoTutorialScreenAction& action);

    // ---- Panels.
    void ShowTutorialPanelFullscreen(BivoTutorialStepSeqCodeType stepSeqCode);
    void ShowTutorialPanelOverlay(BivoTutorialStepSeqCodeType stepSeqCode);
    void HandleClickTutorialClosePanel();
    bool IsTutorialPanelFullscreenOpen() const;
    // Hides the full-screen panel (the controller's HideAllPanels).
    void HidePanelFullscreen();

    // ---- The hand and the flashes.
    void StartTutorialAnimHandClick(int refLine, int refCol, BivoSquareState targetState);
    void StartTutorialAnimHandClickOrDrag(int refLine, int refCol, BivoSquareState targetState);
    void StartTutorialAnimHandDrag(int fromLine, int fromCol, int toLine, int toCol);
    void StartTutorialAnimHighlightSquareSingle(int refLine, int refCol);
    void StartTutorialAnimHighlightSquareMultiple(const std::vector<std::int32_t>& refLines,
                                                  const std::vector<std::int32_t>& refCols);
    void StartTutorialAnimHighlightHeader(int refLine, int refCol);
    BivoTutorialHandScript& GetOrInstantiateHandWorld();

    // ---- Gates: true on every board but the tutorial's, and there when the hand is not on.
    bool IsTutorialActionAllowedClick(int refLine, int refCol) const;
    // A square set straight to a state (a key, a right-click): allowed where a tap is, and only
    // to a state the taps would pass on their way to the one the hand shows.
    bool IsTutorialActionAllowedSet(int refLine, int refCol, BivoSquareState state) const;
    bool IsTutorialActionAllowedDrag(int refLine, int refCol) const;
    bool IsTutorialActionAllowedOpenAllSquaresOfCol(int refCol) const;
    bool IsTutorialActionAllowedOpenAllSquaresOfLine(int refLine) const;

    // ---- The hand's last move (what the gates let through).
    float lastTutorialHandTime = -999.0f;
    BivoTutorialScreenActionType lastTutorialHandParamsActionType =
        BivoTutorialScreenActionType::SHOW_PANEL_FULLSCREEN;
    std::int32_t lastTutorialHandParamsFromLine = -1;
    std::int32_t lastTutorialHandParamsFromCol = -1;
    std::int32_t lastTutorialHandParamsToLine = -1;
    std::int32_t lastTutorialHandParamsToCol = -1;
    BivoSquareState lastTutorialHandParamsTargetState = BivoSquareState::GRASS;
    std::optional<std::vector<std::int32_t>> lastTutorialHandParamsMultipleLines;
    std::optional<std::vector<std::int32_t>> lastTutorialHandParamsMultipleCols;
    bool hasStartedTutorialGrid1Loop = false;
    BivoTutorialHandScript* linkTutorialHandWorld = nullptr;
    // The full-screen panel and its pictures (set by the tutorial panel layout).
    Node* linkPanelTutorialFullscreen = nullptr;
    Node* linkTutorialFullscreenTitleText = nullptr;
    Node* linkTutorialFullscreenBodyText = nullptr;
    Node* linkFullscreenPanelTutorialWelcome = nullptr;
    Node* linkFullscreenPanelTutorialGrid1 = nullptr;
    Node* linkFullscreenPanelTutorialTentAdjToTree = nullptr;
    Node* linkFullscreenPanelTutorialTentNearTent = nullptr;
    Node* linkFullscreenPanelTutorialGrid1RowWithZeroTents = nullptr;
    Node* linkFullscreenPanelTutorialGrid1RowWithZeroTentsHighlightImage = nullptr;
    Node* linkFullscreenPanelTutorialGrid1RowWithZeroTentsArrow = nullptr;
    Node* linkFullscreenPanelTutorialGrid1ColWithTwoTents = nullptr;
    Node* linkFullscreenPanelTutorialGrid1ColWithTwoTentsHighlightImage = nullptr;
    Node* linkFullscreenPanelTutorialGrid1ColWithTwoTentsArrow = nullptr;
    Node* linkTutorialBlock4Correct = nullptr;
    Node* linkTutorialBlock4Wrong = nullptr;

private:
    Sequence AnimateTutorialGrid1Loop();
    // Remembers the hand's move for the gates: the squares it goes between and what it makes.
    void RememberTutorialHandMove(BivoTutorialScreenActionType actionType, int fromLine,
                                  int fromCol, int toLine, int toCol, BivoSquareState targetState);
    BivoCurrentMatch* Match() const;
    float Now() const;

    BivoTutorialHost& screen_;
};

}  // namespace bivo
