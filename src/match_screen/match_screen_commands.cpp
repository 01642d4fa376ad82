// The match screen's way into the board: every source of change posts a command to the inbox,
// the tick drains it, the gate (command_gate.h) lets each command through or not, and each
// command is applied to the match here; its result becomes view refreshes in one function.
#include <algorithm>

#include "input/match_touch_reader_raw.h"
#include "match_screen/command_gate.h"
#include "match_screen/header_square_script.h"
#include "match_screen/inner_square_script.h"
#include "match_screen/match_camera_script.h"
#include "match_screen/match_screen_script.h"
#include "match_screen/panels_script.h"
#include "match_screen/tutorial_actions_script.h"
#include "model/current_match.h"

namespace bivo {

namespace {

// Exactly one coordinate is -1 and the other lies on the board, so the corner (-1, -1) and places
// past the far edges are no header.
bool IsHeaderPlace(const BivoCurrentMatch& match, int line, int col) {
    return (line == -1 && col >= 0 && col < match.numCols) ||
           (col == -1 && line >= 0 && line < match.numLines);
}

// A move on one square the player acted on: the square blinks, then shows its change.
bool IsSquareMove(BivoMoveType type) {
    return type == BivoMoveType::TOGGLE_SQUARE || type == BivoMoveType::SET_SQUARE ||
           type == BivoMoveType::TAP_TREE;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Entry points: each posts a command

void BivoMatchScreenScript::HandleClickAtWorld(float worldPosX, float worldPosY) {
    if (match_ == nullptr) {
        return;
    }
    // A click left of or above the board converts to a place outside it, where -1 stands for the
    // strip of counts; HandleClickOnHeaderIfApplicable sorts those from clicks on nothing.
    const int col = match_->ConvertWorldXToSquareCol(worldPosX);
    const int line = match_->ConvertWorldYToSquareLine(worldPosY);
    if (match_->IsOutsideBoard(line, col)) {
        HandleClickOnHeaderIfApplicable(line, col);
    } else {
        HandleClickAtLineCol(line, col);
    }
}

void BivoMatchScreenScript::HandleClickAtLineCol(int clickedLine, int clickedCol) {
    if (match_ == nullptr || match_->IsOutsideBoard(clickedLine, clickedCol)) {
        return;
    }
    // Only the kind of move is chosen here. A toggle carries no target state, so the square's next
    // state is worked out when the drain applies it.
    PostCommand(BivoMatchCommand::Move(match_->HasTreeAt(clickedLine, clickedCol)
                                           ? BivoMove::TapTree(clickedLine, clickedCol)
                                           : BivoMove::ToggleSquare(clickedLine, clickedCol)));
}

void BivoMatchScreenScript::HandleSetSquareAtLineCol(int line, int col, BivoSquareState state) {
    if (match_ == nullptr || match_->IsOutsideBoard(line, col) || match_->HasTreeAt(line, col)) {
        return;
    }
    PostCommand(BivoMatchCommand::Move(BivoMove::SetSquare(line, col, state)));
}

// The move is posted with the default PLAYER origin, so the gate, the tutorial check and the
// sounds treat it like the player's own tap.
void BivoMatchScreenScript::ApplyNextStepMove(const BivoMove& move) {
    if (match_ == nullptr) {
        return;
    }
    PostCommand(BivoMatchCommand::Move(move));
}

void BivoMatchScreenScript::HandleRightClickAtWorld(float worldPosX, float worldPosY) {
    if (match_ == nullptr) {
        return;
    }
    const int col = match_->ConvertWorldXToSquareCol(worldPosX);
    const int line = match_->ConvertWorldYToSquareLine(worldPosY);
    if (match_->IsOutsideBoard(line, col) || match_->HasTreeAt(line, col)) {
        return;
    }
    // The tap's cycle stepped backwards: unknown -> tent -> grass -> unknown.
    const BivoSquareState now = match_->GetSquareState(line, col);
    // Unlike a tap, a right click fixes its target state now, from the board as it is at posting:
    // a square showing a tent posts GRASS.
    const BivoSquareState before = now == BivoSquareState::UNKNOWN ? BivoSquareState::TENT
                                   : now == BivoSquareState::TENT  ? BivoSquareState::GRASS
                                                                   : BivoSquareState::UNKNOWN;
    HandleSetSquareAtLineCol(line, col, before);
}

void BivoMatchScreenScript::HandleClickOnHeaderIfApplicable(int clickedLine, int clickedCol) {
    if (match_ == nullptr || !IsHeaderPlace(*match_, clickedLine, clickedCol)) {
        return;
    }
    // The coordinate that is -1 tells which count was clicked: (3, -1) fills row 3 and (-1, 3)
    // fills column 3.
    const bool isLine = clickedCol == -1;
    PostCommand(BivoMatchCommand::HeaderFill(isLine, isLine ? clickedLine : clickedCol));
}

void BivoMatchScreenScript::OpenSquareIfClosed(int refLine, int refCol, int dragId) {
    if (match_ == nullptr || match_->IsOutsideBoard(refLine, refCol)) {
        return;
    }
    // Whether the square is still closed is not tested here. A move that changes nothing gives a
    // result without changes, which plays no sound and queues no view.
    PostCommand(BivoMatchCommand::Move(BivoMove::OpenSquares({{refLine, refCol}}, dragId)));
}

void BivoMatchScreenScript::HandleLinkDrag(int treeLine, int treeCol,
                                           BivoLinkDirectionType direction) {
    if (match_ == nullptr) {
        return;
    }
    PostCommand(BivoMatchCommand::Move(BivoMove::ToggleLink(treeLine, treeCol, direction)));
}

void BivoMatchScreenScript::HandleClickTopBarUndo() {
    // The help closes at the click itself, even if the gate later refuses the undo.
    if (panelsScript != nullptr) {
        panelsScript->CloseHelpTwoFingersIfShown();
    }
    PostCommand(BivoMatchCommand::Undo());
}

void BivoMatchScreenScript::HandleClickTopBarRedo() {
    if (panelsScript != nullptr) {
        panelsScript->CloseHelpTwoFingersIfShown();
    }
    PostCommand(BivoMatchCommand::Redo());
}

void BivoMatchScreenScript::ExecuteRestartMatch() {
    // Nothing is reset yet: the epoch changes only when the drain reaches this command, so
    // commands queued ahead of it are still applied to the old board.
    PostCommand(BivoMatchCommand::Restart());
}

void BivoMatchScreenScript::PostDueValidations() {
    if (pendingRunSquareValidation_.empty()) {
        return;
    }
    const float now = Now();
    // Entries still waiting move to the front and due ones to the back, from `due` on, both in the
    // order they were added. At time 6, due times 5, 9, 3 become 9, 5, 3 and `due` points at the
    // 5. An entry whose time equals now is due.
    auto due = std::stable_partition(
        pendingRunSquareValidation_.begin(), pendingRunSquareValidation_.end(),
        [now](const BivoScreenValidateDelayed& e) { return e.willValidateAtTime > now; });
    for (auto it = due; it != pendingRunSquareValidation_.end(); ++it) {
        PostCommand(BivoMatchCommand::ValidateSquare(it->validateLine, it->validateCol));
    }
    // Erased only after the loop, which still reads these entries through the iterator.
    pendingRunSquareValidation_.erase(due, pendingRunSquareValidation_.end());
}

// ---------------------------------------------------------------------------------------------
// The drain and the gate

void BivoMatchScreenScript::PostBoardGestures() {
    if (touchReader_ == nullptr) {
        return;
    }
    for (const BivoBoardGesture& gesture : touchReader_->TakeGestures()) {
        switch (gesture.type) {
            case BivoBoardGestureType::TAP_AT_WORLD:
                HandleClickAtWorld(gesture.world.x, gesture.world.y);
                break;
            case BivoBoardGestureType::RIGHT_CLICK_AT_WORLD:
                // A right click too soon after a hint is dropped before its target state is worked
                // out. The other gestures are posted regardless and leave this to the gate, whose
                // hintRunning flag uses the same time limit.
                if (Now() >= lastHintAnimationActiveTime_ + TIME_GUARD_AFTER_HINT) {
                    HandleRightClickAtWorld(gesture.world.x, gesture.world.y);
                }
                break;
            case BivoBoardGestureType::OPEN_SQUARE:
                OpenSquareIfClosed(gesture.line, gesture.col, gesture.dragId);
                break;
            case BivoBoardGestureType::TOGGLE_LINK:
                HandleLinkDrag(gesture.line, gesture.col, gesture.link);
                break;
        }
    }
}

void BivoMatchScreenScript::DrainInbox() {
    // An idle frame ends here, without opening a change scope on the match.
    if (inbox_.Size() == 0) {
        return;
    }
    // One scope lasts until the function returns, so all commands of this drain are applied inside
    // it.
    BivoCurrentMatch::ChangeScope scope(*match_);
    // The commands are moved out before the loop, so one posted while another is being applied
    // lands in the inbox and waits for the next drain instead of growing the list being walked.
    inbox_.TakeAll(draining_);
    for (const BivoMatchCommand& command : draining_) {
        // A restart earlier in this drain bumps the epoch: what was posted before it is dropped.
        if (command.epoch != inbox_.Epoch() || !IsCommandAllowed(command)) {
            // A refused command is gone, not kept for later. Each is judged just before its turn,
            // so the gate sees the board as the earlier commands of this drain left it.
            continue;
        }
        ApplyCommand(command);
    }
    draining_.clear();
}

bool BivoMatchScreenScript::IsCommandAllowed(const BivoMatchCommand& command) const {
    // A hint's step is applied only while its hint runs (an undo, a restart or the menu stop it).
    if (command.origin == BivoCommandOrigin::HINT && !hints_.IsRunning()) {
        return false;
    }
    const BivoGateRow* row = FindGateRow(command.type, command.origin);
    // A pair of type and origin without a row is refused, so a new kind of command does nothing
    // until the gate has a row for it.
    if (row == nullptr) {
        return false;
    }
    const float now = Now();
    BivoGateState state;
    state.finished = match_->hasFinished;
    // This flag and hintRunning are time windows: each holds until its guard time has passed since
    // the stored moment, and is already off at the exact end.
    state.openingWave = now < initializingSquaresAnimTime_ + TIME_GUARD_AFTER_BOARD_APPEARS;
    state.hintRunning = now < lastHintAnimationActiveTime_ + TIME_GUARD_AFTER_HINT;
    state.tutorialBoard = match_->IsTutorialMatch();
    return IsAllowedByGate(*row, state) && (!row->asksTheTutorial || IsAllowedByTutorial(command));
}

bool BivoMatchScreenScript::IsAllowedByTutorial(const BivoMatchCommand& command) const {
    if (tutorialScript == nullptr) {
        // Without a tutorial script nothing is restricted, even where the gate's row asks for the
        // tutorial's consent.
        return true;
    }
    const BivoMatchTutorialScript& tutorial = *tutorialScript;
    if (command.type == BivoCommandType::HEADER_FILL) {
        // A negative column marks a row's count, as BivoMatchCommand::HeaderFill packs it.
        return command.square.col < 0
                   ? tutorial.IsTutorialActionAllowedOpenAllSquaresOfLine(command.square.line)
                   : tutorial.IsTutorialActionAllowedOpenAllSquaresOfCol(command.square.col);
    }
    const BivoMove& move = command.move;
    switch (move.type) {
        case BivoMoveType::TOGGLE_SQUARE:
        case BivoMoveType::TAP_TREE:
            return tutorial.IsTutorialActionAllowedClick(move.square.line, move.square.col);
        case BivoMoveType::SET_SQUARE:
            return tutorial.IsTutorialActionAllowedSet(move.square.line, move.square.col,
                                                       move.state);
        case BivoMoveType::OPEN_SQUARES:
            // One square the tutorial refuses stops the whole move, while an empty list passes. A
            // header fill works differently: ApplyHeaderFill leaves out the refused squares and
            // opens the rest.
            return std::all_of(move.squares.begin(), move.squares.end(), [&](const SquarePos& s) {
                return tutorial.IsTutorialActionAllowedDrag(s.line, s.col);
            });
        default:
            return true;  // a link drag follows no hand
    }
}

// ---------------------------------------------------------------------------------------------
// Applying

void BivoMatchScreenScript::ApplyCommand(const BivoMatchCommand& command) {
    switch (command.type) {
        case BivoCommandType::MOVE: {
            // The move is applied first because the sound and the views both depend on its result
            // and read the square or link state it leaves behind.
            const BivoMoveResult result = match_->ApplyMove(command.move);
            PlaySoundOfMove(command, result);
            QueueViewsOfMove(command, result);
            break;
        }
        case BivoCommandType::HEADER_FILL:
            ApplyHeaderFill(command.square.col < 0,
                            command.square.col < 0 ? command.square.line : command.square.col);
            break;
        case BivoCommandType::UNDO:
            ApplyUndo();
            break;
        case BivoCommandType::REDO:
            ApplyRedo();
            break;
        case BivoCommandType::RESTART:
            ApplyRestart();
            break;
        case BivoCommandType::VALIDATE_SQUARE:
            ApplyValidation(command.square.line, command.square.col);
            break;
        case BivoCommandType::DEBUG_FINISH:
            match_->FinishForDebug();
            RefreshScreenDueToSquareChanged(0, 0, 0.0f);  // runs the end of the match
            break;
    }
}

void BivoMatchScreenScript::PlaySoundOfMove(const BivoMatchCommand& command,
                                            const BivoMoveResult& result) {
    if (command.origin != BivoCommandOrigin::PLAYER) {
        return;  // a hint's steps and the tutorial's changes are silent
    }
    const BivoMove& move = command.move;
    if (move.type == BivoMoveType::TOGGLE_LINK) {
        services_->PlaySoundToggleLinkTree();  // a link drag sounds even when nothing changed
    } else if (!result.HasChanged()) {
        return;
    } else if (IsSquareMove(move.type)) {
        // The board has already changed, so this is the new state: a tap that turns an unknown
        // square into grass plays the grass sound.
        services_->PlaySoundToggleSquare(match_->GetSquareState(move.square.line, move.square.col));
    } else {
        // The remaining moves open squares as grass, and the whole move makes one sound however
        // many squares it opens.
        services_->PlaySoundToggleSquare(BivoSquareState::GRASS);
    }
}

void BivoMatchScreenScript::QueueViewsOfMove(const BivoMatchCommand& command,
                                             const BivoMoveResult& result) {
    if (!result.HasChanged()) {
        return;
    }
    const BivoMove& move = command.move;
    if (!IsSquareMove(move.type) && move.type != BivoMoveType::TOGGLE_LINK) {
        ShowMoveResult(result);  // opened squares, forced grass: all at once
        return;
    }
    // Trees that lost their link show it at once; a square the player acted on blinks, then
    // shows its change, and the balloons follow a little later; a linked tree shows at once.
    for (const SquarePos& tree : result.trees) {
        // The result's trees may include some that are still linked; those are skipped here, and
        // only a tree now without a link is refreshed.
        if (match_->GetTreeLink(tree.line, tree.col) == BivoLinkDirectionType::TREE_NOT_LINKED) {
            AddPendingRefreshSquare(tree.line, tree.col, 0.0f);
        }
    }
    // Only a square move waits for the blink; a link move passes a delay of 0.
    AddPendingRefreshSquare(move.square.line, move.square.col,
                            IsSquareMove(move.type) ? TIME_DELAY_REFRESH_SQUARE_AFTER_CLICK : 0.0f);
}

void BivoMatchScreenScript::ApplyHeaderFill(bool isLine, int index) {
    const int total = match_->GetTotalTentsOfLineOrCol(isLine, index);
    // A count of 0 means no tent belongs here, so the fill needs no further check. With a count of
    // 2, one placed tent returns below, while two placed tents and a NEUTRAL status go on to fill.
    if (total != 0) {
        // Only a row or column whose tents are all placed, with unknown squares left, fills.
        if (match_->GetPlacedTentsOfLineOrCol(isLine, index) != total ||
            match_->GetRowOrColCorrectIncorrectStatus(isLine, index) !=
                BivoRowCompletionStatus::NEUTRAL) {
            return;
        }
    }
    // The whole fill is one move, applied now; only its squares' appearance is staggered.
    const float now = Now();
    const int count = isLine ? match_->numCols : match_->numLines;
    std::vector<SquarePos> squares;
    // Every place of the row or column is offered to the move, trees and open squares included;
    // the views below follow only the squares the result reports.
    for (int i = 0; i < count; ++i) {
        const int line = isLine ? index : i;
        const int col = isLine ? i : index;
        // During the tutorial a square it does not allow is left out, and the others still open.
        if (tutorialScript == nullptr || tutorialScript->IsTutorialActionAllowedDrag(line, col)) {
            squares.push_back({line, col});
        }
    }
    services_->PlaySoundToggleSquare(BivoSquareState::GRASS);
    const BivoMoveResult result = match_->ApplyMove(BivoMove::OpenSquares(std::move(squares)));
    for (const SquarePos& square : result.squares) {
        const int i = isLine ? square.col : square.line;
        // The delay grows with the place in the row or column, not with the number of squares
        // opened so far. If only places 2 and 5 open, they appear three steps of
        // TIME_HEADER_FILL_PER_SQUARE apart, as if those between had taken their turn.
        const float due = now + TIME_HEADER_FILL_FIRST_SQUARE +
                          TIME_HEADER_FILL_PER_SQUARE * static_cast<float>(i);
        AddPendingRefreshSquare(square.line, square.col, 0.0f, due, true);
    }
}

void BivoMatchScreenScript::ApplyUndo() {
    // Stopping the hint first makes IsCommandAllowed refuse its remaining steps, even those later
    // in this same drain, so they cannot land on top of the board the undo brings back.
    StopHint();
    // Set before the result is known, so it is raised even when there was nothing to undo.
    isPendingRefreshUndo_ = true;
    const BivoMoveResult undone = match_->UndoLastMove();
    // With nothing to undo there is no sound and no refresh, though the hint has still been
    // stopped.
    if (!undone.HasChanged()) {
        return;
    }
    services_->PlayButtonSound();
    ShowMoveResult(undone);
}

void BivoMatchScreenScript::ApplyRedo() {
    // As with an undo, a running hint ends even if there turns out to be nothing to redo.
    StopHint();
    isPendingRefreshUndo_ = true;
    const BivoMoveResult redone = match_->RedoLastMove();
    if (!redone.HasChanged()) {
        return;
    }
    services_->PlayButtonSound();
    ShowMoveResult(redone);  // a redo that completes the board ends it at its refresh
}

void BivoMatchScreenScript::ApplyRestart() {
    StopHint();
    // The rest of this drain now carries an old epoch and is dropped, while anything posted from
    // here on belongs to the restarted match.
    inbox_.BumpEpoch();
    match_->RestartMatch();
    totalTimeSinceLastLoadOrRestart_ = 0.0f;
    // The views are refreshed after RestartMatch so that they show the emptied board; the trees'
    // appearing animation starts only after that.
    views_.RefreshAll();
    for (int l = 0; l < match_->numLines; ++l) {
        for (int c = 0; c < match_->numCols; ++c) {
            if (match_->HasTreeAt(l, c)) {
                GetInnerSquareScript(l, c)->StartAnimateShowTree();
            }
        }
    }
    // The issue shown belonged to the old board, so it is let go before the new validation runs.
    issues_.SetCurrent(nullptr);
    isPendingRefreshUndo_ = true;
    // The place (-1, -1) names no square: this run is for the restarted board as a whole, where
    // ApplyValidation passes the square that changed. A true result asks for the error sound.
    if (match_->RunSquareValidationsHelper(-1, -1, false)) {
        SetPendingPlayErrorSound(0.0f);
    }
    // Comes after the validation, so the panel is refreshed from the new board's issues and not
    // the old ones.
    RefreshAssistantPanel();
    HandleClickCloseAssistant();
    if (cameraScript != nullptr) {
        cameraScript->InitializeCameraCenterMatch();  // a fresh board opens on its first view
    }
}

void BivoMatchScreenScript::ApplyValidation(int line, int col) {
    // Runs some time after the change, when the drain reaches the command PostDueValidations
    // posted; a true result asks for the error sound with no further delay.
    if (match_->RunSquareValidationsHelper(line, col, true)) {
        SetPendingPlayErrorSound(0.0f);
    }
    // On a tutorial board the assistant's panel is left as it is.
    if (!match_->IsTutorialMatch()) {
        RefreshAssistantPanel();
    }
    // The stored time is set back by the head start, so part of the wait measured from it has
    // already passed: at time 10, a head start of 1 stores 9.
    lastCheckShowValidationErrorsTime_ = Now() - TIME_VALIDATION_SHOW_HEAD_START;
}

void BivoMatchScreenScript::StopHint() {
    hints_.Stop();
}

void BivoMatchScreenScript::ShowHintAnimationAndOpenSquares(BivoHintData refHint) {
    if (BivoCurrentMatch* match = GetCurrentMatch()) {
        // This only starts the sequence. Its steps reach the board as HINT commands through the
        // inbox, and the gate refuses them once StopHint has run.
        hints_.Start(*match, refHint);
    }
}

}  // namespace bivo
