#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/board_raw.h"
#include "model/grid.h"
#include "model/hint_data.h"
#include "model/kept_undo_history.h"
#include "model/match_environment.h"
#include "model/match_move.h"
#include "model/match_save_data.h"
#include "model/types.h"
#include "model/undo_step.h"
#include "model/validation_issue.h"

namespace bivo {

enum class BivoRowCompletionStatus : std::int32_t { CORRECT = 0, INCORRECT = 1, NEUTRAL = 2 };

// The one match being played: the player's marking, the links between trees and tents, the time,
// the undo history, the active validation issues and the hint choice. Every change of the player's
// marking is a move (ApplyMove), which returns what it changed. Built by BuildFromStatic.
class BivoCurrentMatch {
public:
    using IssuePtr = std::shared_ptr<BivoValidationIssueData>;

    static constexpr std::int32_t SQUARE_CLOSED_VALUE = 0;
    static constexpr std::int32_t SQUARE_OPEN_VALUE = 1;
    static constexpr std::int32_t SQUARE_TENT_VALUE = 2;

    BivoCurrentMatch(std::shared_ptr<BivoStaticBoardRaw> staticBoardRaw,
                     std::int32_t previousBestTimeParam, BivoMatchEnvironment environment);
    BivoCurrentMatch(const BivoCurrentMatch&) = delete;
    BivoCurrentMatch& operator=(const BivoCurrentMatch&) = delete;

    // A new match on the board (parsed for play here); on the tutorial board the environment's
    // tutorial factory, if any, supplies the tutorial manager.
    static std::unique_ptr<BivoCurrentMatch> BuildFromStatic(
        std::shared_ptr<BivoStaticBoardRaw> staticBoardRaw, std::int32_t previousBestTimeSecs,
        BivoMatchEnvironment environment);

    // ---- Geometry: one world unit per square, the board centred on the origin, line 0 on top.
    std::int32_t GetArrayIndex(std::int32_t line, std::int32_t col) const {
        return col + line * numCols;
    }
    std::int32_t GetLineFromArrayIndex(std::int32_t i) const { return i / numCols; }
    std::int32_t GetColFromArrayIndex(std::int32_t i) const { return i % numCols; }
    float ConvertSquareColToWorldX(std::int32_t col) const;
    std::int32_t ConvertWorldXToSquareCol(float x) const;
    float ConvertSquareLineToWorldY(std::int32_t line) const;
    std::int32_t ConvertWorldYToSquareLine(float y) const;
    bool IsOutsideBoard(std::int32_t line, std::int32_t col) const {
        return line < 0 || col < 0 || line >= numLines || col >= numCols;
    }

    // ---- Queries.
    bool HasTreeAt(std::int32_t line, std::int32_t col) const;
    // Fails with std::invalid_argument("invalid line/col") outside the board.
    BivoSquareState GetSquareState(std::int32_t line, std::int32_t col) const;
    BivoLinkDirectionType GetTreeLink(std::int32_t treeLine, std::int32_t treeCol) const;
    bool IsTutorialMatch() const;
    bool IsZoomAndDragAllowed() const;
    bool IsCellTentOnAnswer(std::int32_t line, std::int32_t col) const;
    bool IsSquareOrthoAdjacentToTree(std::int32_t line, std::int32_t col) const;
    bool IsTentHasAdjacentTree(std::int32_t line, std::int32_t col) const;
    bool IsTreeHasAdjacentTent(std::int32_t line, std::int32_t col) const;
    bool IsTentAdjacentToAnotherTent(std::int32_t line, std::int32_t col,
                                     std::vector<SquarePos>& dest) const;
    bool IsTentLinkedToAnyTree(std::int32_t line, std::int32_t col) const;
    std::int32_t GetUnknownSquaresOfLineOrCol(bool isLine, std::int32_t n) const;
    std::int32_t GetPlacedTentsOfLineOrCol(bool isLine, std::int32_t n) const;
    std::int32_t GetTotalTentsOfLineOrCol(bool isLine, std::int32_t n) const;
    std::int32_t GetCountOfPlacedTents() const { return totalTents_; }
    std::int32_t GetMaxNumberOfPlaceableTentsOfLineOrCol(bool isLine, std::int32_t n) const;
    BivoRowCompletionStatus GetRowOrColCorrectIncorrectStatus(bool isLine, std::int32_t n) const;
    bool IsAllTentsPlaced() const { return totalTents_ == boardRaw->numTrees; }

    // ---- Moves.
    // Applies one move at once: one undo group (none for the tutorial's forced grass, and none
    // when nothing changed), then one victory check. Returns what changed.
    BivoMoveResult ApplyMove(const BivoMove& move);
    // The same moves by their names (each one ApplyMove):
    // A tap on a non-tree square: UNKNOWN -> GRASS -> TENT -> UNKNOWN, then the victory check.
    bool HandleToggleSquare(std::int32_t line, std::int32_t col);
    // A tap on a tree moves its link clockwise to the next free tent, then back to unlinked.
    bool HandleToggleLinkAtTree(std::int32_t line, std::int32_t col);
    void ToggleSquareLink(std::int32_t treeLine, std::int32_t treeCol,
                          BivoLinkDirectionType linkDirection);
    // Opens one unknown square into the current undo group.
    bool SetOpenSquareIfClosed(std::int32_t line, std::int32_t col);
    void SetSquareStateOpenForcedTutorial(std::int32_t line, std::int32_t col);
    void RestartMatch();

    // ---- Undo and redo.
    // Undoes the newest group and returns what changed (empty when the history is empty). What
    // it takes back can be redone until the next move that changes something.
    BivoMoveResult UndoLastMove();
    // Puts back the group undone last, as a new undo group, and returns what changed (empty when
    // there is nothing to redo), with the victory check of a move.
    BivoMoveResult RedoLastMove();
    bool HasUndoSteps() const { return !undoSteps_.empty(); }
    bool HasRedoSteps() const { return !redoSteps_.empty(); }
    std::int32_t GetCurrentUndoGroupIndex() const { return currentUndoGroupIndex; }
    // Hands the undo and redo history over with the marking it belongs to, leaving this match
    // without history (the match is going away).
    BivoKeptUndoHistory TakeUndoHistory();
    // Takes a kept history when this match shows the marking it was kept with and has no history
    // of its own; answers whether it did.
    bool AdoptUndoHistory(BivoKeptUndoHistory kept);

    // ---- Change guard. The match screen changes the board only while it drains its inbox of
    // commands, inside a ChangeScope. A test can ask the match to count every change of a square,
    // a link, the undo history or the issue list made outside any scope.
    class ChangeScope {
    public:
        explicit ChangeScope(BivoCurrentMatch& match) : match_(match) { ++match_.openScopes_; }
        ~ChangeScope() { --match_.openScopes_; }
        ChangeScope(const ChangeScope&) = delete;
        ChangeScope& operator=(const ChangeScope&) = delete;

    private:
        BivoCurrentMatch& match_;
    };
    void CountChangesOutsideScopes(bool on) { countsChangesOutsideScopes_ = on; }
    std::int32_t GetChangesOutsideScopes() const { return changesOutsideScopes_; }

    // ---- Save hand-off.
    std::optional<BivoOngoingMatchSaveData> BuildOngoingSaveData() const;
    std::optional<BivoFinishedMatchSaveData> BuildFinishedMatchData() const;
    // Restores a saved state; a damaged one leaves a fresh board, shows the toast and sends the
    // error code once.
    void LoadMatchStateFromSave(const std::optional<BivoOngoingMatchSaveData>& ongoingRaw);
    static std::int32_t GetValueOfSquareState(BivoSquareState state);
    static BivoSquareState GetStateOfSquareValue(std::int32_t value);
    std::int32_t ConvertTreeIndexToLineCol(bool isLine, std::int32_t treeIndex) const;

    // ---- Validation.
    // Brings the active issues up to date after a change (changedLine < 0: the whole board).
    // Returns true when the pass found an issue that was not active before.
    bool RunSquareValidationsHelper(std::int32_t changedLine, std::int32_t changedCol,
                                    bool checkAdjacents);
    bool IsValidationErrorStillApplicable(const BivoValidationIssueData* issue);
    static bool IsSymmetricTentAdjacentIssues(const BivoValidationIssueData& a,
                                              const BivoValidationIssueData& b);
    IssuePtr GetFirstNewValidationIssue() const;
    // Fails with std::invalid_argument("ActiveIssue is null!!") for a null issue.
    std::int32_t GetIndexOfIssue(const BivoValidationIssueData* issue) const;
    IssuePtr GetAndConsumeNextValidationError();
    bool IsErrorBallonApplicable(std::int32_t line, std::int32_t col,
                                 BivoSquareErrorBalloonType errorType);
    // The one balloon a square shows, the first that applies in the balloons' order: touching
    // tents, a tent without a tree, a tree without a tent, a tree without a tent of its own;
    // none when none applies (or outside the board).
    std::optional<BivoSquareErrorBalloonType> GetErrorBalloonOfSquare(std::int32_t line,
                                                                      std::int32_t col);
    bool IsTentExplicitlyOrImplicitlyLinkedToThisTree(std::int32_t tentLine, std::int32_t tentCol,
                                                      std::int32_t treeLine,
                                                      std::int32_t treeCol) const;

    // ---- Hints.
    std::optional<BivoHintData> BuildNewHint();
    std::int32_t GetHintPriceInCoins() const;
    bool HintAssistHasWrongSquareOnLine(std::int32_t line) const;
    bool HintAssistHasWrongSquareOnCol(std::int32_t col) const;
    bool HintAssistHasTentWithWrongLinkOnLine(std::int32_t line) const;
    bool HintAssistHasTentWithWrongLinkOnCol(std::int32_t col) const;
    bool HintAssistHasUnknownSquareOnLine(std::int32_t line) const;
    bool HintAssistHasUnknownSquareOnCol(std::int32_t col) const;
    bool HintAssistIsZeroTentsLine(std::int32_t line) const;
    bool HintAssistIsZeroTentsCol(std::int32_t col) const;
    std::vector<BivoHintData> BuildNewHintWrongLineOrCol() const;
    std::vector<BivoHintData> BuildNewHintPartiallyEmptyLineOrCol(bool considerEmptyLines) const;

    // ---- State.
    const std::shared_ptr<BivoStaticBoardRaw> boardRaw;
    const std::int32_t numLines;
    const std::int32_t numCols;
    const std::int32_t previousBestTime;

private:
    bool hasFinished_ = false;
    float totalMatchSeconds_ = 0.0f;
    BivoGrid<bool> treesMatrix;
    BivoGrid<BivoSquareState> squareStates_;
    BivoGrid<BivoLinkDirectionType> treeLinks;

public:
    // The player's marking, read-only: every change goes through the moves so that the line,
    // column and board counts stay true.
    const BivoGrid<BivoSquareState>& squareStateMatrix = squareStates_;
    // Written by the match itself (the victory check, a load) and through the two calls below;
    // read by everyone.
    const bool& hasFinished = hasFinished_;
    const float& totalMatchSeconds = totalMatchSeconds_;
    // The board's clock runs on by the seconds of a frame (or a debug jump).
    void AddPlayedSeconds(float seconds) { totalMatchSeconds_ += seconds; }
    // The debug switch that ends a board at once, unsolved.
    void FinishForDebug() {
        NoteChange();
        hasFinished_ = true;
    }
    // Present only on the tutorial board, when the environment can build one.
    std::shared_ptr<BivoTutorialManager> tutorialManager;

private:
    std::int32_t currentUndoGroupIndex = 1;
    std::vector<BivoUndoStep> undoSteps_;
    // The groups undone since the last move, the one undone last at the back; each step holds
    // the value that redo puts back.
    std::vector<BivoUndoStep> redoSteps_;
    std::vector<IssuePtr> activeValidationIssues_;

public:
    const std::vector<BivoUndoStep>& undoSteps = undoSteps_;
    const std::vector<BivoUndoStep>& redoSteps = redoSteps_;
    // Issues in the order in which they were first found.
    const std::vector<IssuePtr>& activeValidationIssues = activeValidationIssues_;
    bool isLinkEnabled = true;

private:
    enum class Rule {
        OVERALL,
        ROW_COL,
        TWO_ADJACENT,
        NO_TREE,
        NO_FREE_TREE,
        NO_FREE_TENT,
        TWO_TENTS,
        ZERO_TENTS
    };

    // The moves' building blocks: each records into the move under way (ApplyMove).
    void RemoveLinkFromTentIfExists(std::int32_t line, std::int32_t col);
    void RemoveAnyTreeLink(std::int32_t treeLine, std::int32_t treeCol);
    void RemoveTreeLinkIfExists(std::int32_t treeLine, std::int32_t treeCol,
                                BivoLinkDirectionType link);
    void CheckVictory();
    void StartNewUndoGroup() { ++currentUndoGroupIndex; }
    void AddUndoStepPlayState(std::int32_t line, std::int32_t col,
                              BivoSquareState stateBeforeAction);
    void AddUndoStepTreeLink(std::int32_t line, std::int32_t col, BivoLinkDirectionType treeLink);
    // Undoes the newest group; the steps undone, newest first, or none when the history is empty.
    std::optional<std::vector<BivoUndoStep>> ExecuteUndoStep();
    // Puts back the group undone last, as a new undo group; the steps redone (each holding the
    // value it put back), oldest first, or none when there is nothing to redo.
    std::optional<std::vector<BivoUndoStep>> ExecuteRedoStep();
    // The rules of the validation, each over the changed square (and its neighbours) or the
    // whole board; with addErrorsToList they record what they find.
    bool RunValidationMoreTentsThanTreesOverall(bool addErrorsToList);
    bool RunValidationIncorrectNumberOfTentsOfRowCol(bool addErrorsToList, std::int32_t changedLine,
                                                     std::int32_t changedCol);
    bool RunValidationTwoAdjacentTents(bool addErrorsToList, bool checkAdjacents,
                                       std::int32_t changedLine, std::int32_t changedCol);
    bool RunValidationTentWithoutAdjacentTree(bool addErrorsToList, bool checkAdjacents,
                                              std::int32_t changedLine, std::int32_t changedCol);
    bool RunValidationTentWithoutUnlinkedAdjacentTree(bool addErrorsToList, bool checkAdjacents,
                                                      std::int32_t changedLine,
                                                      std::int32_t changedCol);
    bool RunValidationTreeWithoutUnlinkedAdjacentTent(bool addErrorsToList, bool checkAdjacents,
                                                      std::int32_t changedLine,
                                                      std::int32_t changedCol);
    bool RunValidationTreeWithTwoTents(bool addErrorsToList, bool checkAdjacents,
                                       std::int32_t changedLine, std::int32_t changedCol);
    bool RunValidationTreeWithZeroTents(bool addErrorsToList, bool checkAdjacents,
                                        std::int32_t changedLine, std::int32_t changedCol);
    // The trees left without a tent of their own when everything else holds (as many tents as
    // trees, every count met, no touching tents, every tent beside a tree and every tree beside
    // a tent) but the tents cannot be paired one to one with the trees; a maximum pairing names
    // the trees left over. With treeLine < 0 every tree of the board, otherwise that square only.
    // Costs one comparison while the tent count differs from the tree count.
    bool RunValidationTreeWithoutOwnTent(bool addErrorsToList, std::int32_t treeLine,
                                         std::int32_t treeCol);
    void RemoveValidationErrosNotValidAnymore();
    void RemoveDuplicatedValidationIssues();
    void SetSquareStateInternal(std::int32_t line, std::int32_t col, BivoSquareState state);
    void SetTreeLinkInternal(std::int32_t treeLine, std::int32_t treeCol,
                             BivoLinkDirectionType link);
    // The moves' bodies; each records its changes into the result of the move under way.
    void ToggleSquareBody(std::int32_t line, std::int32_t col);
    void SetSquareBody(std::int32_t line, std::int32_t col, BivoSquareState state);
    void SetSquaresBody(const BivoMove& move);
    void TapTreeBody(std::int32_t line, std::int32_t col);
    void ToggleLinkBody(std::int32_t treeLine, std::int32_t treeCol,
                        BivoLinkDirectionType linkDirection);
    void OpenSquareBody(std::int32_t line, std::int32_t col);
    // Sets the square's state or the tree's link that the step names (nothing outside the board
    // or on the wrong kind of square); answers the step that sets the value it replaced.
    std::optional<BivoUndoStep> ReplayStep(const BivoUndoStep& step, std::int32_t group);
    // Runs an undo or a redo, recording what it changed.
    BivoMoveResult RecordUndoOrRedo(
        std::optional<std::vector<BivoUndoStep>> (BivoCurrentMatch::*execute)());
    template <typename T>
    static void AddOnce(std::vector<T>& list, const T& value) {
        for (const T& v : list) {
            if (v == value) {
                return;
            }
        }
        list.push_back(value);
    }
    void ResetBoardState();
    bool HasWrongSquareOnLineOrCol(bool isLine, std::int32_t n) const;
    bool HasTentWithWrongLinkOnLineOrCol(bool isLine, std::int32_t n) const;
    bool HasUnknownSquareOnLineOrCol(bool isLine, std::int32_t n) const;
    bool IsFreeTent(std::int32_t line, std::int32_t col) const;
    bool IsUndecided(std::int32_t line, std::int32_t col) const;
    // Victory conditions 1 to 4: all but the one-to-one pairing.
    bool IsSolvedButForPairing() const;
    // Pairs the trees with tents beside them as far as possible; true when every tree has one.
    bool HasAllTreesMatchedToOwnTent();
    bool TryAssignTree(std::int32_t tree);
    // The trees that a maximum pairing leaves over, sorted; empty unless IsSolvedButForPairing.
    // Computed again only after a square changed.
    const std::vector<SquarePos>& GetTreesWithoutOwnTent();
    bool RunSingleSquareRule(Rule rule, bool addErrorsToList, bool checkAdjacents,
                             std::int32_t changedLine, std::int32_t changedCol);
    bool CheckSquareRule(Rule rule, std::int32_t line, std::int32_t col, bool addErrorsToList);
    void AddIssue(IssuePtr issue);

    // Notes a change for the change guard.
    void NoteChange() {
        if (countsChangesOutsideScopes_ && openScopes_ == 0) {
            ++changesOutsideScopes_;
        }
    }
    std::int32_t openScopes_ = 0;
    bool countsChangesOutsideScopes_ = false;
    std::int32_t changesOutsideScopes_ = 0;

    BivoMatchEnvironment environment_;
    // The result of the move or undo under way (null between moves).
    BivoMoveResult* recording_ = nullptr;
    // An undo step opens a new group first when the move under way has not opened one yet.
    bool isNewUndoGroupDue_ = false;
    // The drag whose opened squares make the newest group, and that group.
    std::int32_t lastDragId_ = BivoMove::NO_DRAG;
    std::int32_t lastDragUndoGroup_ = -1;

    // Counts kept with every change of a square (undecided = non-tree UNKNOWN square).
    std::vector<std::int32_t> tentsOfLine_, tentsOfCol_, undecidedOfLine_, undecidedOfCol_;
    std::int32_t totalTents_ = 0;
    std::int32_t totalUndecided_ = 0;

    // From the board's answer: tent flag per square and, at an answer tent, its tree's square.
    BivoGrid<bool> answerTentMatrix_;
    BivoGrid<std::int32_t> answerTreeOfTent_;
    // Trees in row-major order of the grid (the save order of links).
    std::vector<SquarePos> treesRowMajor_;

    // Scratch space of the victory check's tree-to-tent matching.
    std::vector<std::int32_t> matchTentId_, matchTreeOfTent_, matchTentOfTree_, matchSeen_;
    // Per tree: up to four neighbouring tent ids, then their count.
    std::vector<std::array<std::int32_t, 5>> matchTentsOfTree_;
    std::int32_t matchStamp_ = 0;
    // Bumped by every change of a square; the trees left over belong to one version.
    std::uint64_t squaresVersion_ = 1;
    std::uint64_t treesWithoutOwnTentVersion_ = 0;
    std::vector<SquarePos> treesWithoutOwnTent_;
};

}  // namespace bivo
