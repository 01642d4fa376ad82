#pragma once

#include <cstdint>

#include "platform/render/color.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/sequence_slot.h"

namespace bivo {

class BivoCurrentMatch;
class BivoBoardViewHost;
class Node;

struct BivoBoardPalette;

// The view of one row or column header: the number of tents the row or column must hold, coloured
// by how far it is from that number, and a small sequence label (#1, #2, ...). Each row and column
// has a fixed header beside the board and a floating one that follows the visible edge when the
// fixed one is out of view; the screen shows exactly one of the two.
class BivoHeaderSquareScript : public Behaviour {
public:
    // A sequence label ("#12") is drawn only when its type is at least this many canvas units
    // (12 CSS pixels on a 412-pixel-wide phone, 16 pixels in a 540 x 960 window); smaller, at a
    // wide zoom of a large board, it would be a speck.
    static constexpr float MIN_SEQ_NUM_CANVAS_UNITS = 32.0f;
    // The type of a sequence label, in squares: at the first view's smallest squares (110 canvas
    // units) it is still above the minimum.
    static constexpr float SEQ_NUM_CHARACTER_SIZE = 0.3f;
    // How much of the meadow a fixed header's backdrop covers.
    static constexpr float FIXED_BACKDROP_ALPHA = 0.9f;
    // The counts' colours in the standard palette (the screen's palette gives the ones drawn).
    static constexpr Color COLOR_NEUTRAL_TENTS = Color::FromBytes(192, 255, 190, 255);
    static constexpr Color COLOR_CORRECT_TENTS = Color::FromBytes(154, 255, 152, 119);
    static constexpr Color COLOR_INCORRECT_TENTS = Color::FromBytes(255, 135, 135, 255);
    static constexpr float COUNT_CHARACTER_SIZE = 0.45f;

    void InitializeSquare(BivoBoardViewHost* refScreenScript, bool isLineParam, int refLineOrCol,
                          bool isFixedSquareParam);
    void RefreshHeaderText();
    // Takes the colours of the screen's palette (backdrop, label, count).
    void RefreshPaletteColors();
    void StartAnimHighlightHeaderTutorial();
    void StartAnimHighlightHeaderValidationWrongNumber();
    bool IsHeaderIncorrect() const;

    BivoCurrentMatch* currentMatch = nullptr;
    BivoBoardViewHost* linkScreenMatch = nullptr;
    Node* linkTentsCountText = nullptr;
    Node* linkHeaderSeqNumText = nullptr;
    bool isLine = true;
    std::int32_t lineOrColIndex = 0;
    bool isFixedSquare = true;
    float originalPosX = 0.0f;
    float originalPosY = 0.0f;
    float originalPosZ = 0.0f;
    std::int32_t totalStartCount = 0;
    float baseSeqNumPosX = 0.0f;
    float baseSeqNumPosY = 0.0f;
    float seqNumAlphaAnim = 0.0f;
    bool prevFrameShouldShowSeqNum = false;

protected:
    void Update() override;

private:
    Sequence AnimateHighlightHeader();
    const BivoBoardPalette& Palette() const;
    // The count's colour: a newer highlight replaces the one under way.
    SequenceSlot countColorSlot_{*this};
};

}  // namespace bivo
