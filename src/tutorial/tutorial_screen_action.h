#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "model/types.h"
#include "tutorial/tutorial_types.h"

namespace bivo {

// One thing the match screen must do for the tutorial: open a panel, start the hand, flash
// squares or headers. Built only by the factories; a field a factory does not set is -1, GRASS
// or none. Nobody changes an action once built except its two square lists; the fields are not
// const so that the screen can keep a copy of the last action it carried out.
class BivoTutorialScreenAction {
public:
    static BivoTutorialScreenAction BuildActionShowPanel(bool isFullscreen,
                                                         BivoTutorialStepSeqCodeType seqCode);
    static BivoTutorialScreenAction BuildActionHandClick(BivoTutorialStepSeqCodeType seqCode,
                                                         std::int32_t refLine, std::int32_t refCol,
                                                         BivoSquareState targetStateParam);
    static BivoTutorialScreenAction BuildActionHandClickOrDrag(BivoTutorialStepSeqCodeType seqCode,
                                                               std::int32_t refLine,
                                                               std::int32_t refCol,
                                                               BivoSquareState targetStateParam);
    static BivoTutorialScreenAction BuildActionHandDrag(BivoTutorialStepSeqCodeType seqCode,
                                                        std::int32_t fromLine, std::int32_t fromCol,
                                                        std::int32_t toLine, std::int32_t toCol);
    static BivoTutorialScreenAction BuildActionHighlightSquare(BivoTutorialStepSeqCodeType seqCode,
                                                               std::int32_t refLine,
                                                               std::int32_t refCol);
    // refLines[i], refCols[i] is one square.
    static BivoTutorialScreenAction BuildActionHighlightMultipleSquares(
        BivoTutorialStepSeqCodeType seqCode, std::vector<std::int32_t> refLines,
        std::vector<std::int32_t> refCols);
    // The row refLine and / or the column refCol; either may be -1.
    static BivoTutorialScreenAction BuildActionHighlightHeader(BivoTutorialStepSeqCodeType seqCode,
                                                               std::int32_t refLine,
                                                               std::int32_t refCol);

    BivoTutorialScreenActionType actionType;
    BivoTutorialStepSeqCodeType seqCode;
    std::int32_t refLineA;
    std::int32_t refColA;
    std::int32_t refLineB;
    std::int32_t refColB;
    BivoSquareState targetState;
    std::optional<std::vector<std::int32_t>> multipleSquaresLines;
    std::optional<std::vector<std::int32_t>> multipleSquaresCols;

private:
    BivoTutorialScreenAction(BivoTutorialScreenActionType actionTypeParam,
                             BivoTutorialStepSeqCodeType seqCodeParam, std::int32_t lineA,
                             std::int32_t colA, std::int32_t lineB, std::int32_t colB,
                             BivoSquareState targetStateParam);
};

}  // namespace bivo
