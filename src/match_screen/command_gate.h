#pragma once

#include "match_screen/match_command.h"

namespace bivo {

// What the gate knows of the board when a command comes out of the inbox.
struct BivoGateState {
    bool finished = false;       // the board is solved
    bool openingWave = false;    // the squares' opening wave began less than 0.1 s ago
    bool hintRunning = false;    // a hint runs, or ended less than 0.6 s ago
    bool tutorialBoard = false;  // the tutorial's board
};

// One row of the gate: which states refuse a command of this type from this origin, and whether
// the tutorial's current step is asked too (it lets through only what its hand shows).
struct BivoGateRow {
    BivoCommandType type;
    BivoCommandOrigin origin;
    bool refusedWhenFinished;
    bool refusedInOpeningWave;
    bool refusedDuringHint;
    bool refusedOnTutorialBoard;
    bool asksTheTutorial;
};

// The row of a command in the one table every command passes; null when none (such a command is
// refused). An undo, a redo or a restart during a hint is let through: it stops the hint first (the
// squares the hint set so far stay). A hint's own steps pass on a finished board, so that the
// tent that completed it still gets its link.
inline const BivoGateRow* FindGateRow(BivoCommandType type, BivoCommandOrigin origin) {
    using enum BivoCommandType;
    using enum BivoCommandOrigin;
    // clang-format off
    static constexpr BivoGateRow kTable[] = {
        //                          refused when:                                asks the
        // type           origin    finished  opening wave  hint   tutorial board  tutorial
        {MOVE,            PLAYER,   true,     true,         true,  false,          true},
        {HEADER_FILL,     PLAYER,   true,     true,         true,  false,          true},
        {UNDO,            PLAYER,   true,     false,        false, true,           false},
        {REDO,            PLAYER,   true,     false,        false, true,           false},
        {RESTART,         PLAYER,   true,     false,        false, false,          false},
        {MOVE,            HINT,     false,    false,        false, true,           false},
        {MOVE,            TUTORIAL, false,    false,        false, false,          false},
        {VALIDATE_SQUARE, TIMER,    false,    false,        false, false,          false},
        {DEBUG_FINISH,    PLAYER,   true,     false,        false, false,          false},
    };
    // clang-format on
    for (const BivoGateRow& row : kTable) {
        if (row.type == type && row.origin == origin) {
            return &row;
        }
    }
    return nullptr;
}

// Whether the board's state lets the command through (the tutorial's say, when the row asks for
// it, comes on top).
inline bool IsAllowedByGate(const BivoGateRow& row, const BivoGateState& state) {
    return !(row.refusedWhenFinished && state.finished) &&
           !(row.refusedInOpeningWave && state.openingWave) &&
           !(row.refusedDuringHint && state.hintRunning) &&
           !(row.refusedOnTutorialBoard && state.tutorialBoard);
}

}  // namespace bivo
