#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "model/match_move.h"
#include "model/types.h"

namespace bivo {

// What a command asks of the match screen. Every change of the board is one of these, posted to
// the screen's inbox (BivoMatchScreenScript::PostCommand) and applied when the screen drains it.
enum class BivoCommandType : std::int32_t {
    // A move on the board (BivoMove): a tap, a key, a right-click, a drag, a hint's step, the
    // tutorial's forced grass.
    MOVE = 0,
    // A tap on a row's or a column's count: its unknown squares open, one move.
    HEADER_FILL = 1,
    // The newest undo group is taken back.
    UNDO = 2,
    // The board starts again: every square unknown, no undo steps.
    RESTART = 3,
    // A changed square's delayed validation is due (the issue list is brought up to date).
    VALIDATE_SQUARE = 4,
    // The debug switch on the clock ends the board at once, unsolved.
    DEBUG_FINISH = 5,
    // The group undone last is put back (until a new move clears what can be redone).
    REDO = 6,
};

// Who posted a command: the gate treats each origin by its own row.
enum class BivoCommandOrigin : std::int32_t {
    PLAYER = 0,    // a finger, the mouse, a key or a top-bar button
    HINT = 1,      // a step of the hint sequence
    TUTORIAL = 2,  // the tutorial's forced changes
    TIMER = 3,     // the screen's own timers (delayed validation)
};

// One command: what it is, where it came from and the epoch of the match it was meant for. A
// restart or a load bumps the epoch; a command of an older epoch is dropped unapplied.
struct BivoMatchCommand {
    BivoCommandType type = BivoCommandType::MOVE;
    BivoCommandOrigin origin = BivoCommandOrigin::PLAYER;
    std::uint32_t epoch = 0;
    BivoMove move;             // MOVE
    SquarePos square{-1, -1};  // VALIDATE_SQUARE: the square; HEADER_FILL: {line, -1} or {-1, col}

    static BivoMatchCommand Move(BivoMove move,
                                 BivoCommandOrigin origin = BivoCommandOrigin::PLAYER) {
        BivoMatchCommand c;
        c.origin = origin;
        c.move = std::move(move);
        return c;
    }
    // isLine: the count of row index, else of column index.
    static BivoMatchCommand HeaderFill(bool isLine, std::int32_t index) {
        BivoMatchCommand c;
        c.type = BivoCommandType::HEADER_FILL;
        c.square = isLine ? SquarePos{index, -1} : SquarePos{-1, index};
        return c;
    }
    static BivoMatchCommand Undo() {
        BivoMatchCommand c;
        c.type = BivoCommandType::UNDO;
        return c;
    }
    static BivoMatchCommand Redo() {
        BivoMatchCommand c;
        c.type = BivoCommandType::REDO;
        return c;
    }
    static BivoMatchCommand Restart() {
        BivoMatchCommand c;
        c.type = BivoCommandType::RESTART;
        return c;
    }
    static BivoMatchCommand DebugFinish() {
        BivoMatchCommand c;
        c.type = BivoCommandType::DEBUG_FINISH;
        return c;
    }
    static BivoMatchCommand ValidateSquare(std::int32_t line, std::int32_t col) {
        BivoMatchCommand c;
        c.type = BivoCommandType::VALIDATE_SQUARE;
        c.origin = BivoCommandOrigin::TIMER;
        c.square = {line, col};
        return c;
    }
};

// The screen's inbox: commands in the order they were posted, and the match's epoch.
class BivoMatchInbox {
public:
    std::uint32_t Epoch() const { return epoch_; }
    // A restart or a load: commands posted before it are dropped.
    void BumpEpoch() { ++epoch_; }

    // Posts a command for the current epoch.
    void Post(BivoMatchCommand command) {
        command.epoch = epoch_;
        commands_.push_back(std::move(command));
    }
    // Posts a command for the epoch it was made in (a sequence keeps the epoch it started in).
    void PostForEpoch(BivoMatchCommand command, std::uint32_t epoch) {
        command.epoch = epoch;
        commands_.push_back(std::move(command));
    }
    // Moves everything posted so far, oldest first, into `into` (emptied first); the inbox is
    // empty after and keeps the other's storage for the next frame.
    void TakeAll(std::vector<BivoMatchCommand>& into) {
        into.clear();
        into.swap(commands_);
    }
    std::size_t Size() const { return commands_.size(); }

private:
    std::vector<BivoMatchCommand> commands_;
    std::uint32_t epoch_ = 1;
};

}  // namespace bivo
