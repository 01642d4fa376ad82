/*
 * Builds the messages that the tutorial's state machine queues for the match screen. Each factory
 * fills one flat record: the action type says which fields carry meaning, and the rest hold -1 or
 * GRASS. Squares travel as A for a single square or the start of a drag, B for its end, and as two
 * parallel lists when many light up. Apart from the length check on those lists nothing is
 * validated here, so coordinates must be right when they are passed in.
 */
#include "tutorial/tutorial_screen_action.h"

#include <stdexcept>
#include <utility>

namespace bivo {

// The four coordinates share one type, so swapping two of them compiles without complaint; keep
// the order line, column, line, column. The two square lists start as none.
BivoTutorialScreenAction::BivoTutorialScreenAction(BivoTutorialScreenActionType actionTypeParam,
                                                   BivoTutorialStepSeqCodeType seqCodeParam,
                                                   std::int32_t lineA, std::int32_t colA,
                                                   std::int32_t lineB, std::int32_t colB,
                                                   BivoSquareState targetStateParam)
    : actionType(actionTypeParam),
      seqCode(seqCodeParam),
      refLineA(lineA),
      refColA(colA),
      refLineB(lineB),
      refColB(colB),
      targetState(targetStateParam) {}

BivoTutorialScreenAction BivoTutorialScreenAction::BuildActionShowPanel(
    bool isFullscreen, BivoTutorialStepSeqCodeType seqCode) {
    return {isFullscreen ? BivoTutorialScreenActionType::SHOW_PANEL_FULLSCREEN
                         : BivoTutorialScreenActionType::SHOW_PANEL_OVERLAY,
            seqCode,
            -1,
            -1,
            -1,
            -1,
            BivoSquareState::GRASS};
}

BivoTutorialScreenAction BivoTutorialScreenAction::BuildActionHandClick(
    BivoTutorialStepSeqCodeType seqCode, std::int32_t refLine, std::int32_t refCol,
    BivoSquareState targetStateParam) {
    return {BivoTutorialScreenActionType::HAND_CLICK,
            seqCode,
            refLine,
            refCol,
            -1,
            -1,
            targetStateParam};
}

// Carries the same data as a plain click and differs only in its action type, which is all the
// screen has to tell them apart.
BivoTutorialScreenAction BivoTutorialScreenAction::BuildActionHandClickOrDrag(
    BivoTutorialStepSeqCodeType seqCode, std::int32_t refLine, std::int32_t refCol,
    BivoSquareState targetStateParam) {
    return {BivoTutorialScreenActionType::HAND_CLICK_OR_DRAG,
            seqCode,
            refLine,
            refCol,
            -1,
            -1,
            targetStateParam};
}

// A drag takes no target state, as it stands for opening squares: the state is fixed to GRASS.
BivoTutorialScreenAction BivoTutorialScreenAction::BuildActionHandDrag(
    BivoTutorialStepSeqCodeType seqCode, std::int32_t fromLine, std::int32_t fromCol,
    std::int32_t toLine, std::int32_t toCol) {
    return {BivoTutorialScreenActionType::HAND_DRAG,
            seqCode,
            fromLine,
            fromCol,
            toLine,
            toCol,
            BivoSquareState::GRASS};
}

BivoTutorialScreenAction BivoTutorialScreenAction::BuildActionHighlightSquare(
    BivoTutorialStepSeqCodeType seqCode, std::int32_t refLine, std::int32_t refCol) {
    return {BivoTutorialScreenActionType::SQUARE_HIGHLIGHT_SINGLE,
            seqCode,
            refLine,
            refCol,
            -1,
            -1,
            BivoSquareState::GRASS};
}

// The lists are taken by value and moved into the action, so a caller that moves its own avoids a
// copy. Two empty lists pass the check and are stored as present but empty, which is not the same
// as none.
BivoTutorialScreenAction BivoTutorialScreenAction::BuildActionHighlightMultipleSquares(
    BivoTutorialStepSeqCodeType seqCode, std::vector<std::int32_t> refLines,
    std::vector<std::int32_t> refCols) {
    if (refLines.size() != refCols.size()) {
        throw std::invalid_argument("refLines and refCols differ in length");
    }
    BivoTutorialScreenAction action{BivoTutorialScreenActionType::SQUARE_HIGHLIGHT_MULTIPLE,
                                    seqCode,
                                    -1,
                                    -1,
                                    -1,
                                    -1,
                                    BivoSquareState::GRASS};
    action.multipleSquaresLines = std::move(refLines);
    action.multipleSquaresCols = std::move(refCols);
    return action;
}

// Both references are passed on as given, so a step that sets row and column has both in its
// action.
BivoTutorialScreenAction BivoTutorialScreenAction::BuildActionHighlightHeader(
    BivoTutorialStepSeqCodeType seqCode, std::int32_t refLine, std::int32_t refCol) {
    return {BivoTutorialScreenActionType::HEADER_HIGHLIGHT,
            seqCode,
            refLine,
            refCol,
            -1,
            -1,
            BivoSquareState::GRASS};
}

}  // namespace bivo
