/*
 * Sets up the state of a match on one board and answers questions about it. The constructor parses
 * and checks the board, copies trees and answer into grids, and then resets the marking. From
 * there SetSquareStateInternal and SetTreeLinkInternal write single changes, keeping the tent and
 * undecided counts in step and noting what changed for the move under way. The line and column
 * queries read those counts instead of scanning the grid, so a square written around the setter
 * would make them wrong.
 */
#include "model/current_match.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "model/util.h"
#include "platform/core/game_error.h"

namespace bivo {

namespace {

// Halves go to the even neighbour under the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
// Values beyond the range are clamped before the cast, which would otherwise be undefined. The
// negated comparison also catches NaN, which gives the minimum.
std::int32_t RoundHalfEvenToInt(double value) {
    const double rounded = std::nearbyint(value);
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    if (!(rounded >= lo)) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (rounded > hi) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(rounded);
}

// Runs as the initializer of boardRaw, which is declared ahead of numLines, numCols and the grids.
// A null board therefore throws before its size is read.
std::shared_ptr<BivoStaticBoardRaw> ParsedForPlay(std::shared_ptr<BivoStaticBoardRaw> board) {
    if (!board) {
        throw std::invalid_argument("staticBoardRaw is null");
    }
    // A board whose lists do not fit its size is refused before any grid is allocated.
    board->GetArraysOrParseIfNeeded(false);
    board->CheckListsMatchSize(false);
    return board;
}

}  // namespace

// Members are initialized in the order of their declaration, not of this list: boardRaw first,
// then the sizes, then the grids built from them. Keep that order in the header.
BivoCurrentMatch::BivoCurrentMatch(std::shared_ptr<BivoStaticBoardRaw> staticBoardRaw,
                                   std::int32_t previousBestTimeParam,
                                   BivoMatchEnvironment environment)
    : boardRaw(ParsedForPlay(std::move(staticBoardRaw))),
      numLines(boardRaw->lines),
      numCols(boardRaw->cols),
      previousBestTime(previousBestTimeParam),
      treesMatrix(numLines, numCols, false),
      squareStates_(numLines, numCols, BivoSquareState::UNKNOWN),
      treeLinks(numLines, numCols, BivoLinkDirectionType::TREE_NOT_LINKED),
      environment_(std::move(environment)),
      answerTentMatrix_(numLines, numCols, false),
      answerTreeOfTent_(numLines, numCols, -1) {
    const auto& trees = *boardRaw->treesIndexes;
    // Widened to 64 bits so that the product cannot overflow.
    const std::int64_t squares = static_cast<std::int64_t>(numLines) * numCols;
    const auto checkIndex = [&](std::int32_t index) {
        if (index < 0 || index >= squares) {
            throw GameError("Static board square index outside the board: " +
                            std::to_string(index));
        }
    };
    for (const std::int32_t index : trees) {
        checkIndex(index);
        treesMatrix(index / numCols, index % numCols) = true;
    }
    const auto& answer = *boardRaw->tentsAnswerIndexes;
    // The answer may be empty; then no square is flagged as an answer tent and every owner stays
    // -1.
    for (std::size_t i = 0; i < answer.size(); ++i) {
        checkIndex(answer[i]);
        const std::int32_t line = answer[i] / numCols;
        const std::int32_t col = answer[i] % numCols;
        answerTentMatrix_(line, col) = true;
        // Tent i of the answer belongs to tree i of the tree list, so the order of both lists
        // matters. A tent listed twice keeps its first owner.
        if (answerTreeOfTent_(line, col) < 0 && i < trees.size()) {
            answerTreeOfTent_(line, col) = trees[i];
        }
    }
    // Walking the grid gives row-major order whatever the order of the tree list.
    for (std::int32_t line = 0; line < numLines; ++line) {
        for (std::int32_t col = 0; col < numCols; ++col) {
            if (treesMatrix(line, col)) {
                treesRowMajor_.emplace_back(line, col);
            }
        }
    }
    // Sized here because ResetBoardState only refills these two vectors. The trees must be in
    // place before that call too, since it counts the squares without one.
    tentsOfLine_.assign(static_cast<std::size_t>(numLines), 0);
    tentsOfCol_.assign(static_cast<std::size_t>(numCols), 0);
    ResetBoardState();
    isLinkEnabled = boardRaw->diffType != BivoDifficultyType::EASY;
}

std::unique_ptr<BivoCurrentMatch> BivoCurrentMatch::BuildFromStatic(
    std::shared_ptr<BivoStaticBoardRaw> staticBoardRaw, std::int32_t previousBestTimeSecs,
    BivoMatchEnvironment environment) {
    auto match = std::make_unique<BivoCurrentMatch>(std::move(staticBoardRaw), previousBestTimeSecs,
                                                    std::move(environment));
    // The factory receives the match itself, so it runs only once construction is complete. An
    // empty factory leaves tutorialManager null.
    if (match->IsTutorialMatch() && match->environment_.buildTutorialManager) {
        match->tutorialManager = match->environment_.buildTutorialManager(*match);
    }
    return match;
}

// Clears the marking and the links and rebuilds the counts from the trees: a 5 x 5 board with 5
// trees starts with 20 undecided squares. Undo history, issues, clock and the finished flag are
// left alone, and nothing is recorded for a move.
void BivoCurrentMatch::ResetBoardState() {
    // Makes the stored list of trees without their own tent out of date.
    ++squaresVersion_;
    squareStates_.Fill(BivoSquareState::UNKNOWN);
    treeLinks.Fill(BivoLinkDirectionType::TREE_NOT_LINKED);
    std::fill(tentsOfLine_.begin(), tentsOfLine_.end(), 0);
    std::fill(tentsOfCol_.begin(), tentsOfCol_.end(), 0);
    undecidedOfLine_.assign(static_cast<std::size_t>(numLines), 0);
    undecidedOfCol_.assign(static_cast<std::size_t>(numCols), 0);
    totalTents_ = 0;
    totalUndecided_ = 0;
    for (std::int32_t line = 0; line < numLines; ++line) {
        for (std::int32_t col = 0; col < numCols; ++col) {
            if (!treesMatrix(line, col)) {
                ++undecidedOfLine_[static_cast<std::size_t>(line)];
                ++undecidedOfCol_[static_cast<std::size_t>(col)];
                ++totalUndecided_;
            }
        }
    }
}

// Writes one square and moves the counts by the difference. Setting the state it already has is no
// change: no count, version or recording is touched. The square must be on the board.
void BivoCurrentMatch::SetSquareStateInternal(std::int32_t line, std::int32_t col,
                                              BivoSquareState state) {
    BivoSquareState& cell = squareStates_(line, col);
    if (cell == state) {
        return;
    }
    NoteChange();
    const auto l = static_cast<std::size_t>(line);
    const auto c = static_cast<std::size_t>(col);
    const bool tree = treesMatrix(line, col);
    // Takes a state out of the counts or puts it in. GRASS is counted nowhere, and an UNKNOWN tree
    // square is not undecided.
    const auto apply = [&](BivoSquareState s, std::int32_t sign) {
        if (s == BivoSquareState::TENT) {
            tentsOfLine_[l] += sign;
            tentsOfCol_[c] += sign;
            totalTents_ += sign;
        } else if (s == BivoSquareState::UNKNOWN && !tree) {
            undecidedOfLine_[l] += sign;
            undecidedOfCol_[c] += sign;
            totalUndecided_ += sign;
        }
    };
    // The old state must leave the counts before the cell is overwritten. UNKNOWN to TENT gives
    // one undecided fewer and one tent more in the line, the column and the board.
    apply(cell, -1);
    apply(state, +1);
    cell = state;
    ++squaresVersion_;
    // Set only while a move or an undo runs. A square changed twice in it is listed once.
    if (recording_ != nullptr) {
        AddOnce(recording_->squares, SquarePos{line, col});
        AddOnce(recording_->lines, line);
        AddOnce(recording_->cols, col);
    }
}

// The counts and squaresVersion_ depend on squares alone, so a link change leaves them as they
// are.
void BivoCurrentMatch::SetTreeLinkInternal(std::int32_t treeLine, std::int32_t treeCol,
                                           BivoLinkDirectionType link) {
    BivoLinkDirectionType& cell = treeLinks(treeLine, treeCol);
    if (cell == link) {
        return;
    }
    NoteChange();
    cell = link;
    if (recording_ != nullptr) {
        AddOnce(recording_->trees, SquarePos{treeLine, treeCol});
    }
}

// Gives the centre of the square: with 5 columns, column 0 is at -2 and column 4 at 2; with 4
// columns, column 0 is at -1.5.
float BivoCurrentMatch::ConvertSquareColToWorldX(std::int32_t col) const {
    return static_cast<float>(col - numCols * 0.5 + 0.5);
}

// Inverse of ConvertSquareColToWorldX, taking the nearest column. The result is not limited to the
// board: with 5 columns, x = 3 gives column 5, which IsOutsideBoard reports.
std::int32_t BivoCurrentMatch::ConvertWorldXToSquareCol(float x) const {
    return RoundHalfEvenToInt(numCols * 0.5 + static_cast<double>(x) - 0.5);
}

float BivoCurrentMatch::ConvertSquareLineToWorldY(std::int32_t line) const {
    return static_cast<float>(numLines * 0.5 - line - 0.5);
}

std::int32_t BivoCurrentMatch::ConvertWorldYToSquareLine(float y) const {
    return RoundHalfEvenToInt(numLines * 0.5 - static_cast<double>(y) - 0.5);
}

// Positions off the board count as treeless, so neighbour tests need no edge checks of their own.
bool BivoCurrentMatch::HasTreeAt(std::int32_t line, std::int32_t col) const {
    return !IsOutsideBoard(line, col) && treesMatrix(line, col);
}

BivoSquareState BivoCurrentMatch::GetSquareState(std::int32_t line, std::int32_t col) const {
    if (IsOutsideBoard(line, col)) {
        throw std::invalid_argument("invalid line/col");
    }
    return squareStates_(line, col);
}

// Answers with a marker value instead of failing, which lets IsTentLinkedToAnyTree ask about
// neighbours that are off the board or hold no tree.
BivoLinkDirectionType BivoCurrentMatch::GetTreeLink(std::int32_t treeLine,
                                                    std::int32_t treeCol) const {
    if (IsOutsideBoard(treeLine, treeCol)) {
        return BivoLinkDirectionType::INVALID_POS;
    }
    if (!treesMatrix(treeLine, treeCol)) {
        return BivoLinkDirectionType::INVALID_NOT_TREE;
    }
    return treeLinks(treeLine, treeCol);
}

bool BivoCurrentMatch::IsTutorialMatch() const {
    return boardRaw->IsTutorialMatch();
}

bool BivoCurrentMatch::IsZoomAndDragAllowed() const {
    return !IsTutorialMatch() && boardRaw->diffType != BivoDifficultyType::EASY;
}

bool BivoCurrentMatch::IsCellTentOnAnswer(std::int32_t line, std::int32_t col) const {
    return !IsOutsideBoard(line, col) && answerTentMatrix_(line, col);
}

bool BivoCurrentMatch::IsSquareOrthoAdjacentToTree(std::int32_t line, std::int32_t col) const {
    return HasTreeAt(line - 1, col) || HasTreeAt(line, col + 1) || HasTreeAt(line + 1, col) ||
           HasTreeAt(line, col - 1);
}

// Looks at the neighbours only; whether the square itself holds a tent is left to the caller.
bool BivoCurrentMatch::IsTentHasAdjacentTree(std::int32_t line, std::int32_t col) const {
    return IsSquareOrthoAdjacentToTree(line, col);
}

bool BivoCurrentMatch::IsTreeHasAdjacentTent(std::int32_t line, std::int32_t col) const {
    const auto isTent = [&](std::int32_t l, std::int32_t c) {
        return !IsOutsideBoard(l, c) && squareStates_(l, c) == BivoSquareState::TENT;
    };
    return isTent(line - 1, col) || isTent(line, col + 1) || isTent(line + 1, col) ||
           isTent(line, col - 1);
}

// Lists the tents on the eight surrounding squares, diagonals included. Earlier contents of dest
// are dropped, and the square itself is not examined.
bool BivoCurrentMatch::IsTentAdjacentToAnotherTent(std::int32_t line, std::int32_t col,
                                                   std::vector<SquarePos>& dest) const {
    dest.clear();
    for (std::int32_t l = line - 1; l <= line + 1; ++l) {
        for (std::int32_t c = col - 1; c <= col + 1; ++c) {
            if ((l != line || c != col) && !IsOutsideBoard(l, c) && !treesMatrix(l, c) &&
                squareStates_(l, c) == BivoSquareState::TENT) {
                dest.emplace_back(l, c);
            }
        }
    }
    return !dest.empty();
}

// Links are stored at the tree and point from it, so the tree above the tent must point down, the
// one to its right must point left, and so on.
bool BivoCurrentMatch::IsTentLinkedToAnyTree(std::int32_t line, std::int32_t col) const {
    return GetTreeLink(line - 1, col) == BivoLinkDirectionType::LINK_DOWN ||
           GetTreeLink(line, col + 1) == BivoLinkDirectionType::LINK_LEFT ||
           GetTreeLink(line + 1, col) == BivoLinkDirectionType::LINK_UP ||
           GetTreeLink(line, col - 1) == BivoLinkDirectionType::LINK_RIGHT;
}

// An n outside the board makes at() throw std::out_of_range, here and in the two queries below.
std::int32_t BivoCurrentMatch::GetUnknownSquaresOfLineOrCol(bool isLine, std::int32_t n) const {
    return isLine ? undecidedOfLine_.at(static_cast<std::size_t>(n))
                  : undecidedOfCol_.at(static_cast<std::size_t>(n));
}

std::int32_t BivoCurrentMatch::GetPlacedTentsOfLineOrCol(bool isLine, std::int32_t n) const {
    return isLine ? tentsOfLine_.at(static_cast<std::size_t>(n))
                  : tentsOfCol_.at(static_cast<std::size_t>(n));
}

std::int32_t BivoCurrentMatch::GetTotalTentsOfLineOrCol(bool isLine, std::int32_t n) const {
    return isLine ? boardRaw->linesTentsCount->at(static_cast<std::size_t>(n))
                  : boardRaw->colsTentsCount->at(static_cast<std::size_t>(n));
}

// Upper bound on further tents: each undecided square taken skips the next one, since tents may
// not touch. Five undecided squares in a row give 3, four give 2. Tents already placed nearby are
// not considered, so the true number can be lower.
std::int32_t BivoCurrentMatch::GetMaxNumberOfPlaceableTentsOfLineOrCol(bool isLine,
                                                                       std::int32_t n) const {
    const std::int32_t length = isLine ? numCols : numLines;
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < length;) {
        const std::int32_t line = isLine ? n : i;
        const std::int32_t col = isLine ? i : n;
        if (IsUndecided(line, col)) {
            ++count;
            i += 2;
        } else {
            ++i;
        }
    }
    return count;
}

BivoRowCompletionStatus BivoCurrentMatch::GetRowOrColCorrectIncorrectStatus(bool isLine,
                                                                            std::int32_t n) const {
    const std::int32_t placed = GetPlacedTentsOfLineOrCol(isLine, n);
    const std::int32_t required = GetTotalTentsOfLineOrCol(isLine, n);
    const std::int32_t unknown = GetUnknownSquaresOfLineOrCol(isLine, n);
    // Wrong only when the count can no longer be met. With 4 required, 1 placed and three
    // undecided squares in a row, 1 + 2 < 4 is INCORRECT; with 3 required it is still NEUTRAL.
    if (placed > required || (placed < required && unknown == 0) ||
        placed + GetMaxNumberOfPlaceableTentsOfLineOrCol(isLine, n) < required) {
        return BivoRowCompletionStatus::INCORRECT;
    }
    // Reaching the tent count is not enough: the row stays NEUTRAL until its last undecided square
    // is marked.
    if (placed == required && unknown == 0) {
        return BivoRowCompletionStatus::CORRECT;
    }
    return BivoRowCompletionStatus::NEUTRAL;
}

// The tree test is needed because tree squares also start as UNKNOWN in the state grid.
bool BivoCurrentMatch::IsUndecided(std::int32_t line, std::int32_t col) const {
    return !IsOutsideBoard(line, col) && !treesMatrix(line, col) &&
           squareStates_(line, col) == BivoSquareState::UNKNOWN;
}

// Free means that no tree's link points at the tent; a tree merely standing beside it does not
// count.
bool BivoCurrentMatch::IsFreeTent(std::int32_t line, std::int32_t col) const {
    return !IsOutsideBoard(line, col) && squareStates_(line, col) == BivoSquareState::TENT &&
           !IsTentLinkedToAnyTree(line, col);
}

}  // namespace bivo
