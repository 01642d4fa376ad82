#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/validation_issue.h"
#include "platform/render/color.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/node_template.h"
#include "platform/scene/sequence_slot.h"
#include "services/board_palette.h"

namespace bivo {

class BivoCurrentMatch;
class BivoBoardViewHost;
class Node;
struct SpriteRenderer;

// Background colour states of a square.
enum class BivoBkgColorState : std::int32_t {
    HIDDEN = 0,
    GRASS = 1,
    UNKNOWN = 2,
    HIGHLIGHT = 3,
    NOT_INITIALIZED = 4
};

// The view of one square: a coloured background, a tree, a tent, a link arrow and an error
// balloon, stacked as sprite layers found by name. It reads the match and animates every change:
// the wave in which the board appears, tents that pop and shrink, trees that grow, colour fades,
// highlight pulses and flashes, and the small stars that replace the tents when the board is
// solved. It never changes the match.
class BivoInnerSquareScript : public Behaviour {
public:
    // The standard palette's square colours.
    static constexpr const char* COLOR_BKG_UNKNOWN_HTML = "#228749";
    static constexpr const char* COLOR_BKG_GRASS_HTML = "#27d169";

    void InitializeSquare(BivoBoardViewHost* refScreenScript, int refLine, int refCol);
    void RefreshAllLayers();
    void RefreshBalloon();
    void SetBkgColorState(BivoBkgColorState newBkgState, bool isInstantly, float hightlightFactor);
    BivoBkgColorState GetColorStateFromSquareState() const;
    void ShowBalloonLayer(BivoSquareErrorBalloonType balloonType);
    void HideBalloonLayer();
    // Fails with std::out_of_range("balloonType") for a value outside the four types.
    const std::string& GetBallonSprite(BivoSquareErrorBalloonType balloonType) const;

    void RefreshActivateHighlightSquareForValidationError();
    void HintQuickHighlightSquareBeforeChange();
    void HintLongHighlightSquareChanged();
    void StartAnimHighlightSquareTutorial();
    void StartAnimateShowTree();
    void StartAnimationMatchEnd(float totalDurationSecs);

    float GetDelayForMatchLoad() const;
    static float GetDelayForMatchEndAnim(int refLine, int refCol);
    // The colour of a state in a palette (by default the standard one).
    static Color GetColorOfState(
        BivoBkgColorState state, float highlightFactor,
        const BivoBoardPalette& palette = GetBoardPalette(BivoPaletteType::STANDARD));
    // Takes the colours and balloon pictures of the screen's palette at once.
    void RefreshPaletteColors();

    // Layers (null when the template has none).
    Node* linkLayerBkg = nullptr;
    SpriteRenderer* linkLayerBkgImage = nullptr;
    Node* linkLayerTree = nullptr;
    Node* linkLayerTent = nullptr;
    Node* linkLayerLink = nullptr;
    Node* linkLayerErrorBalloon = nullptr;
    // Pictures and the small star, set by the template.
    NodeTemplate smallStarTemplate;
    std::string linkSpriteBallonAdjacent;
    std::string linkSpriteBallonMissingTent;
    std::string linkSpriteBallonMissingTree;
    std::string linkSpriteBallonSharedTent;
    std::vector<std::string> linkSpriteTents;
    std::vector<std::string> linkSpriteTrees;

    int squareLine = 0;
    int squareCol = 0;
    BivoCurrentMatch* currentMatch = nullptr;
    BivoBoardViewHost* linkScreenMatch = nullptr;
    float highlightSquareTime = -999.0f;
    bool highlightSquareAnimGrow = true;
    float highlightSquareAnimFactor = 0.0f;
    bool isInitialized = false;
    BivoBkgColorState bkgColorState = BivoBkgColorState::NOT_INITIALIZED;

protected:
    void Update() override;

private:
    // Writes the background colour of a state at once, leaving the colour's running sequence be
    // (used by that sequence itself).
    void ApplyBkgColorState(BivoBkgColorState newBkgState, float hightlightFactor);
    Sequence AnimateBkgColorTo(Color target);
    Sequence AnimateInitializeGrassOrUnknownSquare();
    Sequence AnimateShowHideTent();
    Sequence AnimateShowTree();
    Sequence AnimateHighlightFlash(float waitBefore, float duration);
    Sequence FadeInSmallStar(float totalDurationSecs);

    bool IsLayerShown(const Node* layer) const;
    const BivoBoardPalette& Palette() const;
    bool IsTentLayerShown() const { return IsLayerShown(linkLayerTent); }
    void SetInitializingNow();
    float Now() const;
    float FrameTime() const;

    // One running sequence per animated property: the background colour (fades and flashes),
    // the tent's scale, the tree's scale with the link arrow it shows at its end, and the small
    // star of the match end. Starting the next stops the previous.
    SequenceSlot bkgColorSlot_{*this};
    SequenceSlot tentScaleSlot_{*this};
    SequenceSlot treeScaleSlot_{*this};
    SequenceSlot smallStarSlot_{*this};
};

}  // namespace bivo
