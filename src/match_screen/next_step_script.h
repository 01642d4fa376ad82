#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/grid.h"
#include "model/types.h"
#include "platform/scene/behaviour.h"
#include "solver/deduction.h"

namespace bivo {

class BivoCurrentMatch;
class BivoMatchAssistantOverlayScript;
class BivoMatchCameraScript;
class BivoMatchScreenScript;
class Node;

// The next step on the match screen: asked for from the assistant bar ("Next step") or with the
// N key while the bar shows no broken rule. It finds the next deduction from the player's own
// marks (a wrong mark first: its row, then on the next ask its square), frames the squares that
// prove it, pulses the squares it decides and gives the bar its words. "Do it" makes the step as
// one move (one undo group); a step the player makes by hand ends as soon as its squares are
// decided, and so does any other change of the marks it was worked out from.
class BivoNextStepScript : public Behaviour {
public:
    // Seconds between two pulses of the decided squares.
    static constexpr float TIME_PER_PULSE = 1.2f;

    explicit BivoNextStepScript(BivoMatchScreenScript& screen) : screen_(screen) {}

    // Free on EASY and MEDIUM and on the tutorial board, 1 coin from HARD up: a step decides
    // a few squares where a row hint costs as many coins as the board is wide.
    static int GetPriceInCoins(const BivoCurrentMatch& match);

    // "Next step" and the N key: pays, finds the step and shows it (the same step asked again
    // is shown again, not paid again).
    void HandleClickNextStep();
    // "Do it": the step's squares (and, where links are on, the tent's link) in one move.
    void HandleClickDoIt();
    // The highlight goes and the bar shows what it showed before.
    void EndStep();

    bool IsShowingStep() const { return isShown_; }
    // The step shown; none while none is shown or the rules found none ("no step" words).
    const std::optional<BivoDeductionData>& GetShownStep() const { return step_; }
    const std::string& GetShownText() const { return text_; }
    // Whether the step shown can be done by the button (it decides squares).
    bool CanDoStep() const { return step_.has_value() && !step_->decided.empty(); }

    // Set by the layout: where the premise frames go (in the world, over the squares).
    Node* linkMarkersRoot = nullptr;
    BivoMatchAssistantOverlayScript* assistantScript = nullptr;
    BivoMatchCameraScript* cameraScript = nullptr;

protected:
    void Update() override;

private:
    BivoCurrentMatch* Match() const;
    bool HasMarkingChanged() const;
    bool AreDecidedSquaresDecided() const;
    void ShowMarkers();
    void ClearMarkers();
    void PulseDecidedSquares();
    void FlashPremiseLines();
    void CenterCameraOnStep();

    BivoMatchScreenScript& screen_;
    bool isShown_ = false;
    std::optional<BivoDeductionData> step_;
    std::string text_;
    // The marks the shown step was worked out from.
    BivoGrid<BivoSquareState> markingAtShow_;
    // The wrong mark whose row was named: asked again, the square itself is shown.
    std::optional<SquarePos> namedWrongMark_;
    float lastPulseTime_ = -999.0f;
    std::vector<Node*> markers_;
};

}  // namespace bivo
