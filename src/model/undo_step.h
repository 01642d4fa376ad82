/*
 * Holds one reversible change, with either a square state or a tree link packed into a single
 * integer. The two Build functions encode the old value into ranges that do not overlap, so the
 * number alone tells which kind a step holds. The getters decode without checking, so ask
 * IsSquareState or IsLink first and then call the matching one.
 */
#pragma once

#include <cstdint>

#include "model/types.h"

namespace bivo {

// One recorded change: the square (a tree's square for a link change), the value before the
// change and its undo group. Square states are stored as state + 1 (1 ... 3), tree links as
// link + 10 (12 ... 16).
class BivoUndoStep {
public:
    BivoUndoStep(std::int32_t refLineIn, std::int32_t refColIn, std::int32_t stateBeforeActionIntIn,
                 std::int32_t undoGroupIn)
        : refLine(refLineIn),
          refCol(refColIn),
          stateBeforeActionInt(stateBeforeActionIntIn),
          undoGroup(undoGroupIn) {}

    // Pass the state the square had before the change, not the new one, as this is the value an
    // undo puts back.
    static BivoUndoStep BuildUndoPlayState(std::int32_t refLine, std::int32_t refCol,
                                           BivoSquareState stateBeforeAction,
                                           std::int32_t refUndoGroup) {
        return BivoUndoStep(refLine, refCol, ConverSquareStateToInt(stateBeforeAction),
                            refUndoGroup);
    }
    static BivoUndoStep BuildUndoTreeLink(std::int32_t refLine, std::int32_t refCol,
                                          BivoLinkDirectionType treeLink,
                                          std::int32_t refUndoGroup) {
        return BivoUndoStep(refLine, refCol, ConvertLinkToInt(treeLink), refUndoGroup);
    }

    // The largest state code is 3 (TENT) and the smallest link code is 10, so 10 divides them. An
    // added square state must keep its enum value below 9, or its code would read as a link.
    bool IsSquareState() const { return stateBeforeActionInt < 10; }
    bool IsLink() const { return stateBeforeActionInt > 9; }
    BivoSquareState GetSquareState() const { return ConvertIntToState(stateBeforeActionInt); }
    BivoLinkDirectionType GetTreeLink() const { return ConvertIntToLink(stateBeforeActionInt); }

    static std::int32_t ConverSquareStateToInt(BivoSquareState state) {
        return static_cast<std::int32_t>(state) + 1;
    }
    static std::int32_t ConvertLinkToInt(BivoLinkDirectionType link) {
        return static_cast<std::int32_t>(link) + 10;
    }
    static BivoSquareState ConvertIntToState(std::int32_t value) {
        return static_cast<BivoSquareState>(value - 1);
    }
    // Reverses ConvertLinkToInt: 13 gives 3, LINK_UP. A square state's code would give a negative
    // number that names no link.
    static BivoLinkDirectionType ConvertIntToLink(std::int32_t value) {
        return static_cast<BivoLinkDirectionType>(value - 10);
    }

    std::int32_t refLine;
    std::int32_t refCol;
    std::int32_t stateBeforeActionInt;
    std::int32_t undoGroup;
};

}  // namespace bivo
