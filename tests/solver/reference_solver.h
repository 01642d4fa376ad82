/*
 * Solves a tents-and-trees grid by deduction alone, with no guessing or backtracking: squares go
 * from UNKNOWN to TENT or GRASS when a rule forces it. The constructor marks the trees, and Run
 * then makes two opening passes and repeats a list of moves until none of them changes anything.
 * The moves talk to each other only through the square states and tent links in squaresMatrix, and
 * the counts they need are computed from it afresh. Each move reports whether it changed the
 * board, and Run depends on that answer to restart or to stop. A column or line whose header can
 * no longer be met ends the run with a GameError.
 */
#pragma once

// A plain, line-by-line transcription of the solver's rules, kept only as the reference that the
// fast solver is checked against. Nothing here is clever: every query rescans the grid, exactly as
// the rules read, so that a difference in any decision of the fast solver shows up in the tests.

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/format.h"
#include "platform/core/game_error.h"
#include "solver/solver_input.h"
#include "solver/solver_square.h"

namespace bivo::reference {

// The link between a tent and its tree is stored only on the tent's square: its tentIndex holds
// the treeIndex of the tree, or -1 while no tree is settled. A tree holds no link back, so asking
// whether it is taken means searching the board.
class ReferenceSolverMatch {
public:
    using State = BivoSolverSquareState;

    // The position of a tree in treesIndexes becomes its tree index, so the order of that list
    // decides the numbers later stored in tentIndex.
    ReferenceSolverMatch(std::int32_t lines, std::int32_t cols,
                         const std::vector<std::int32_t>& treesIndexes,
                         const std::vector<std::int32_t>& linesTentsCount,
                         const std::vector<std::int32_t>& colsTentsCount)
        : numLines(lines),
          numCols(cols),
          headersVert(colsTentsCount),
          headersHoriz(linesTentsCount) {
        // The input check comes before the matrix is built and before the tree positions are used,
        // because the division by numCols and the indexing in At have no checks of their own.
        CheckSolverInput(lines, cols, treesIndexes, linesTentsCount, colsTentsCount);
        squaresMatrix.assign(static_cast<std::size_t>(numLines),
                             std::vector<BivoSolverSquare>(static_cast<std::size_t>(numCols)));
        for (std::int32_t i = 0; i < static_cast<std::int32_t>(treesIndexes.size()); ++i) {
            const std::int32_t k = treesIndexes[static_cast<std::size_t>(i)];
            At(k / numCols, k % numCols).InitializeTree(i);
        }
    }

    // There is no bounds check here, and a negative coordinate would turn into a huge index in the
    // cast. Code that looks at neighbours must ask IsOutsideBoard first.
    BivoSolverSquare& At(std::int32_t line, std::int32_t col) {
        return squaresMatrix[static_cast<std::size_t>(line)][static_cast<std::size_t>(col)];
    }
    State StateAt(std::int32_t line, std::int32_t col) { return At(line, col).squareState; }

    // The run of the rules; true when as many tents as trees were placed (nothing else checked).
    bool Run(std::int32_t numTrees) {
        // The two opening passes run once, before the loop, and are not counted in changesByMove.
        // No tent has been placed yet, so the first one keeps just the squares directly beside a
        // tree.
        MakeMovePutGrassSquaresAwayFromUnlinkedTrees();
        InitialMovePutGrassSquaresOnHeadersWithZero();
        // The twelve moves in their order; after any change the loop starts again at the first.
        const std::array<bool (ReferenceSolverMatch::*)(), 12> moves = {
            &ReferenceSolverMatch::MakeMovePutTentsOnSameNumberOfBlocksVert,
            &ReferenceSolverMatch::MakeMovePutGrassAroundTents,
            &ReferenceSolverMatch::MakeMovePutTentsOnSameNumberOfBlocksHoriz,
            &ReferenceSolverMatch::MakeMovePutGrassAroundTents,
            &ReferenceSolverMatch::MakeMovePutTentOnTreesWithOnlyOneUnknownSquare,
            &ReferenceSolverMatch::MakeMovePutGrassAroundTents,
            &ReferenceSolverMatch::MakeMovePutLinksTentsToTrees,
            &ReferenceSolverMatch::MakeMovePutGrassSquaresAwayFromUnlinkedTrees,
            &ReferenceSolverMatch::MakeMovePutGrassBecausePuttingTentWouldLinkToTwoTrees,
            &ReferenceSolverMatch::MakeMovePutGrassBecausePuttingTentWouldKillAnAdjacentTree,
            &ReferenceSolverMatch::
                MakeMovePutGrassBecausePuttingTentWouldMakeAdjacentLineInvalidHoriz,
            &ReferenceSolverMatch::
                MakeMovePutGrassBecausePuttingTentWouldMakeAdjacentColInvalidVert,
        };
        std::size_t next = 0;
        // A move runs only when those before it in the list have just found nothing, so the order
        // decides which rule gets the credit for a deduction. The loop ends because each reported
        // change uses up an UNKNOWN square or links an unlinked tent, and no move undoes either. A
        // move that returned true without a change would loop forever.
        while (next < moves.size()) {
            if ((this->*moves[next])()) {
                // Counted by position in the list, not by function, so the grass-around-tents move
                // has a separate counter for each of its three places.
                ++changesByMove[next];
                next = 0;
            } else {
                ++next;
            }
        }
        return GetCountOfPlacedTents() == numTrees;
    }

    // ---- queries

    bool IsOutsideBoard(std::int32_t line, std::int32_t col) const {
        // Coordinates may lie any distance outside, as the moves probe one or two squares past the
        // edge. Callers put this test first in their conditions so that the square is not read
        // when it fails.
        return line < 0 || col < 0 || line >= numLines || col >= numCols;
    }

    bool IsTreeLinkedToAnyTent(std::int32_t treeIndex) {
        // -1 is the mark of an unlinked tent, so a search for it would match squares that have no
        // link at all. Negative indexes are refused instead.
        if (treeIndex < 0) {
            throw GameError("treeIndex < 0");
        }
        for (std::int32_t l = 0; l < numLines; ++l) {
            for (std::int32_t c = 0; c < numCols; ++c) {
                if (At(l, c).tentIndex == treeIndex) {
                    return true;
                }
            }
        }
        return false;
    }

    bool IsUnlinkedTree(std::int32_t line, std::int32_t col) {
        // The order of the tests matters: the state is read only inside the board, and treeIndex
        // is passed on only for a real tree, since the link query throws on a negative index.
        return !IsOutsideBoard(line, col) && StateAt(line, col) == State::TREE &&
               !IsTreeLinkedToAnyTent(At(line, col).treeIndex);
    }

    // Such tents come from the two counting moves, which know that a tent belongs here but not
    // which tree owns it.
    bool IsUnlinkedTent(std::int32_t line, std::int32_t col) {
        return !IsOutsideBoard(line, col) && StateAt(line, col) == State::TENT &&
               At(line, col).tentIndex == -1;
    }

    // Looks at the eight neighbours, diagonals included, and leaves out the square itself, so the
    // question also makes sense for a square that already holds a tent.
    bool IsSquareAdjacentToAnyExistingTent(std::int32_t line, std::int32_t col) {
        for (std::int32_t dl = -1; dl <= 1; ++dl) {
            for (std::int32_t dc = -1; dc <= 1; ++dc) {
                if (dl == 0 && dc == 0)
                    continue;
                const std::int32_t l = line + dl;
                const std::int32_t c = col + dc;
                if (!IsOutsideBoard(l, c) && StateAt(l, c) == State::TENT) {
                    return true;
                }
            }
        }
        return false;
    }

    bool IsAvailableForTent(std::int32_t line, std::int32_t col) {
        if (IsOutsideBoard(line, col)) {
            return false;
        }
        // A tent without a tree counts as available because a neighbouring tree may still claim
        // it. Grass, trees and linked tents do not.
        return StateAt(line, col) == State::UNKNOWN || IsUnlinkedTent(line, col);
    }

    std::int32_t GetCountOfPlacedTents() {
        std::int32_t count = 0;
        for (std::int32_t l = 0; l < numLines; ++l) {
            for (std::int32_t c = 0; c < numCols; ++c) {
                if (StateAt(l, c) == State::TENT)
                    ++count;
            }
        }
        return count;
    }

    // Counts linked and unlinked tents alike. The result drops below zero when the column holds
    // more tents than its header, which the counting move reports as an error.
    std::int32_t GetNumberOfMissingTentsVert(std::int32_t col) {
        std::int32_t tents = 0;
        for (std::int32_t l = 0; l < numLines; ++l) {
            if (StateAt(l, col) == State::TENT)
                ++tents;
        }
        return headersVert[static_cast<std::size_t>(col)] - tents;
    }

    std::int32_t GetNumberOfMissingTentsHoriz(std::int32_t line) {
        std::int32_t tents = 0;
        for (std::int32_t c = 0; c < numCols; ++c) {
            if (StateAt(line, c) == State::TENT)
                ++tents;
        }
        return headersHoriz[static_cast<std::size_t>(line)] - tents;
    }

    // Counts downwards from initialLine only, so the caller must start at the top of a run to get
    // its full length. Returns 0 when the first square is not UNKNOWN.
    std::int32_t GetUnknownBlockSizeVert(std::int32_t initialLine, std::int32_t col) {
        std::int32_t size = 0;
        for (std::int32_t l = initialLine; l < numLines && StateAt(l, col) == State::UNKNOWN; ++l) {
            ++size;
        }
        return size;
    }

    std::int32_t GetUnknownBlockSizeHoriz(std::int32_t line, std::int32_t initialCol) {
        std::int32_t size = 0;
        for (std::int32_t c = initialCol; c < numCols && StateAt(line, c) == State::UNKNOWN; ++c) {
            ++size;
        }
        return size;
    }

    // The most tents that fit in a run of n squares when no two may touch, which is every second
    // square: 1 gives 1, 4 gives 2, 5 gives 3. n must be at least 1, because 0 would also give 1;
    // the callers pass only non-empty runs.
    static std::int32_t MaxTentsOfBlock(std::int32_t n) { return (n - 1) / 2 + 1; }

    // An upper bound for the column taken alone: the maximum of each UNKNOWN run, added up. Three
    // UNKNOWN squares, a tree and one more UNKNOWN square give 2 + 1 = 3. Tents in the
    // neighbouring columns are not considered.
    std::int32_t GetNumberOfPossibleTentBlocksVert(std::int32_t col) {
        std::int32_t possible = 0;
        std::int32_t l = 0;
        while (l < numLines) {
            if (StateAt(l, col) == State::UNKNOWN) {
                const std::int32_t size = GetUnknownBlockSizeVert(l, col);
                possible += MaxTentsOfBlock(size);
                // Jumps over the whole run, so that its tail is not counted again as a shorter
                // run.
                l += size;
            } else {
                ++l;
            }
        }
        return possible;
    }

    std::int32_t GetNumberOfPossibleTentBlocksHoriz(std::int32_t line) {
        std::int32_t possible = 0;
        std::int32_t c = 0;
        while (c < numCols) {
            if (StateAt(line, c) == State::UNKNOWN) {
                const std::int32_t size = GetUnknownBlockSizeHoriz(line, c);
                possible += MaxTentsOfBlock(size);
                c += size;
            } else {
                ++c;
            }
        }
        return possible;
    }

    // Measures a run as it would be if a tent stood at refColToAvoid in the line next to refLine.
    // That tent would touch three squares here, so with refColToAvoid = 3 the columns 2, 3 and 4
    // end the run just as a known square does.
    std::int32_t GetUnknownBlockSizeHorizWithAvoidingParam(std::int32_t initialCol,
                                                           std::int32_t refLine,
                                                           std::int32_t refColToAvoid) {
        std::int32_t size = 0;
        for (std::int32_t c = initialCol; c < numCols; ++c) {
            if (StateAt(refLine, c) != State::UNKNOWN || std::abs(c - refColToAvoid) <= 1)
                break;
            ++size;
        }
        return size;
    }

    // The same for a column: a tent assumed at refLineToAvoid in the column beside refCol rules
    // out that line and the ones directly above and below it.
    std::int32_t GetUnknownBlockSizeVertWithAvoidingParam(std::int32_t initialLine,
                                                          std::int32_t refCol,
                                                          std::int32_t refLineToAvoid) {
        std::int32_t size = 0;
        for (std::int32_t l = initialLine; l < numLines; ++l) {
            if (StateAt(l, refCol) != State::UNKNOWN || std::abs(l - refLineToAvoid) <= 1)
                break;
            ++size;
        }
        return size;
    }

    // The capacity left in a line once a tent is assumed beside it. With seven UNKNOWN squares and
    // refColToAvoid = 3, the runs 0-1 and 5-6 remain and give 1 + 1 = 2, where the open line would
    // give 4.
    std::int32_t GetNumberOfHorizBlocksSkippingSquaresAdjacentToCol(std::int32_t lineToCheck,
                                                                    std::int32_t refColToAvoid) {
        std::int32_t possible = 0;
        std::int32_t c = 0;
        while (c < numCols) {
            const std::int32_t size =
                GetUnknownBlockSizeHorizWithAvoidingParam(c, lineToCheck, refColToAvoid);
            if (size > 0) {
                possible += MaxTentsOfBlock(size);
                c += size;
            } else {
                // Size 0 means that this square is known or ruled out by the assumed tent.
                // Stepping by one is needed here, as adding the size would never move on.
                ++c;
            }
        }
        return possible;
    }

    // Column counterpart of the capacity query above, with the column to measure first and the
    // line of the assumed tent second.
    std::int32_t GetNumberOfVertBlocksSkippingSquaresAdjacentToLine(std::int32_t colToCheck,
                                                                    std::int32_t refLineToAvoid) {
        std::int32_t possible = 0;
        std::int32_t l = 0;
        while (l < numLines) {
            const std::int32_t size =
                GetUnknownBlockSizeVertWithAvoidingParam(l, colToCheck, refLineToAvoid);
            if (size > 0) {
                possible += MaxTentsOfBlock(size);
                l += size;
            } else {
                ++l;
            }
        }
        return possible;
    }

    // ---- square helpers

    bool SetSquareFromUnknownToGrassIfApplicable(std::int32_t line, std::int32_t col) {
        // Squares off the board and squares already decided are left alone, so callers can pass
        // any neighbour without testing it, and a tree or tent is never overwritten. The answer is
        // true only for a real change, which Run needs in order to stop.
        if (IsOutsideBoard(line, col) || StateAt(line, col) != State::UNKNOWN) {
            return false;
        }
        At(line, col).squareState = State::GRASS;
        return true;
    }

    bool PutGrassOnAllSquaresOfVert(std::int32_t col) {
        bool changed = false;
        for (std::int32_t l = 0; l < numLines; ++l) {
            // The |= does not short-circuit, so the remaining squares are still filled after the
            // first change.
            changed |= SetSquareFromUnknownToGrassIfApplicable(l, col);
        }
        return changed;
    }

    bool PutGrassOnAllSquaresOfHoriz(std::int32_t line) {
        bool changed = false;
        for (std::int32_t c = 0; c < numCols; ++c) {
            changed |= SetSquareFromUnknownToGrassIfApplicable(line, c);
        }
        return changed;
    }

    bool PutGrassOnAdjacentSquaresOf(std::int32_t line, std::int32_t col) {
        bool changed = false;
        for (std::int32_t dl = -1; dl <= 1; ++dl) {
            for (std::int32_t dc = -1; dc <= 1; ++dc) {
                if (dl == 0 && dc == 0)
                    continue;
                changed |= SetSquareFromUnknownToGrassIfApplicable(line + dl, col + dc);
            }
        }
        return changed;
    }

    // ---- moves

    void InitialMovePutGrassSquaresOnHeadersWithZero() {
        // Only UNKNOWN squares turn to grass, so trees in a column or line without tents stay as
        // they are. Nothing is returned because this pass is outside the restart loop.
        for (std::int32_t c = 0; c < numCols; ++c) {
            if (headersVert[static_cast<std::size_t>(c)] < 1)
                PutGrassOnAllSquaresOfVert(c);
        }
        for (std::int32_t l = 0; l < numLines; ++l) {
            if (headersHoriz[static_cast<std::size_t>(l)] < 1)
                PutGrassOnAllSquaresOfHoriz(l);
        }
    }

    // A tent must stand directly beside its tree, so a square with no unlinked tree above, below,
    // left or right cannot hold one. Linked trees no longer count, which is why the move stays
    // useful in the loop: each new link can close the other squares around that tree. New grass
    // does not affect the test, so the scan order has no influence.
    bool MakeMovePutGrassSquaresAwayFromUnlinkedTrees() {
        bool changed = false;
        for (std::int32_t l = 0; l < numLines; ++l) {
            for (std::int32_t c = 0; c < numCols; ++c) {
                if (StateAt(l, c) != State::UNKNOWN)
                    continue;
                const bool nearTree = IsUnlinkedTree(l - 1, c) || IsUnlinkedTree(l + 1, c) ||
                                      IsUnlinkedTree(l, c - 1) || IsUnlinkedTree(l, c + 1);
                if (!nearTree) {
                    At(l, c).squareState = State::GRASS;
                    changed = true;
                }
            }
        }
        return changed;
    }

    // Compares the tents a column still needs with the most it can take. When the two are equal,
    // each run must be filled to its maximum, and that fixes tents or rules out squares beside the
    // run.
    bool MakeMovePutTentsOnSameNumberOfBlocksVert() {
        bool changed = false;
        for (std::int32_t c = 0; c < numCols; ++c) {
            const std::int32_t missing = GetNumberOfMissingTentsVert(c);
            // This and the capacity check below catch a board that contradicts its headers. The
            // exception passes through Run and leaves the squares as they were at that moment.
            if (missing < 0) {
                throw GameError(FormatComposite("Placed more tents than header!! Col: {0}", c));
            }
            if (missing == 0) {
                changed |= PutGrassOnAllSquaresOfVert(c);
                continue;
            }
            const std::int32_t possible = GetNumberOfPossibleTentBlocksVert(c);
            if (possible < missing) {
                throw GameError(
                    FormatComposite("Has more tents than possible blocks!! Col: {0}", c));
            }
            // With room to spare, more than one filling is possible and nothing follows for this
            // column.
            if (possible > missing)
                continue;
            std::int32_t l = 0;
            while (l < numLines) {
                if (StateAt(l, c) != State::UNKNOWN) {
                    ++l;
                    continue;
                }
                const std::int32_t size = GetUnknownBlockSizeVert(l, c);
                // An odd run has just one filling that reaches the maximum: 5 squares take 3 tents
                // as tent, grass, tent, grass, tent. The tents get no tree here; linking is left
                // to MakeMovePutLinksTentsToTrees.
                if (size % 2 == 1) {
                    for (std::int32_t i = 0; i < size; ++i) {
                        At(l + i, c).squareState = i % 2 == 0 ? State::TENT : State::GRASS;
                    }
                    changed = true;
                } else {
                    // An even run has several full fillings, so its own squares stay UNKNOWN. But
                    // it splits into pairs that hold exactly one tent each: 4 squares with 2 tents
                    // have one in the first pair and one in the second. A square beside either
                    // member of a pair touches both, so the squares on both sides of the run must
                    // be grass. Only those side squares may set changed, or the untouched run
                    // would restart the loop without end.
                    for (std::int32_t i = 0; i < size; ++i) {
                        changed |= SetSquareFromUnknownToGrassIfApplicable(l + i, c - 1);
                        changed |= SetSquareFromUnknownToGrassIfApplicable(l + i, c + 1);
                    }
                }
                l += size;
            }
        }
        return changed;
    }

    // The same reasoning for lines. With a header of 3 and one tent placed, 2 are missing; a
    // single run of 3 squares can take exactly 2, so it becomes tent, grass, tent.
    bool MakeMovePutTentsOnSameNumberOfBlocksHoriz() {
        bool changed = false;
        for (std::int32_t l = 0; l < numLines; ++l) {
            const std::int32_t missing = GetNumberOfMissingTentsHoriz(l);
            if (missing < 0) {
                throw GameError(FormatComposite("Placed more tents than header!! Line: {0}", l));
            }
            if (missing == 0) {
                changed |= PutGrassOnAllSquaresOfHoriz(l);
                continue;
            }
            const std::int32_t possible = GetNumberOfPossibleTentBlocksHoriz(l);
            if (possible < missing) {
                throw GameError(
                    FormatComposite("Has more tents than possible blocks!! Line: {0}", l));
            }
            if (possible > missing)
                continue;
            std::int32_t c = 0;
            while (c < numCols) {
                if (StateAt(l, c) != State::UNKNOWN) {
                    ++c;
                    continue;
                }
                const std::int32_t size = GetUnknownBlockSizeHoriz(l, c);
                if (size % 2 == 1) {
                    for (std::int32_t i = 0; i < size; ++i) {
                        At(l, c + i).squareState = i % 2 == 0 ? State::TENT : State::GRASS;
                    }
                    changed = true;
                } else {
                    // For an even run the squares to close lie in the lines above and below. The
                    // line below is examined later in this same pass and already sees the new
                    // grass.
                    for (std::int32_t i = 0; i < size; ++i) {
                        changed |= SetSquareFromUnknownToGrassIfApplicable(l - 1, c + i);
                        changed |= SetSquareFromUnknownToGrassIfApplicable(l + 1, c + i);
                    }
                }
                c += size;
            }
        }
        return changed;
    }

    // Tents may not touch, even diagonally. The moves that place tents do not close the squares
    // around them, so until this has run such squares are still UNKNOWN and still count as room in
    // the block counts.
    bool MakeMovePutGrassAroundTents() {
        bool changed = false;
        for (std::int32_t l = 0; l < numLines; ++l) {
            for (std::int32_t c = 0; c < numCols; ++c) {
                if (StateAt(l, c) == State::TENT)
                    changed |= PutGrassOnAdjacentSquaresOf(l, c);
            }
        }
        return changed;
    }

    bool MakeMovePutTentOnTreesWithOnlyOneUnknownSquare() {
        static constexpr std::int32_t kDl[4] = {-1, 1, 0, 0};  // up, down, left, right
        static constexpr std::int32_t kDc[4] = {0, 0, -1, 1};
        bool changed = false;
        for (std::int32_t l = 0; l < numLines; ++l) {
            for (std::int32_t c = 0; c < numCols; ++c) {
                if (!IsUnlinkedTree(l, c))
                    continue;
                bool nextToUnlinkedTent = false;
                for (int d = 0; d < 4; ++d) {
                    nextToUnlinkedTent |= IsUnlinkedTent(l + kDl[d], c + kDc[d]);
                }
                // An unlinked tent beside the tree may turn out to be its own, so the tree does
                // not surely need a new one.
                if (nextToUnlinkedTent)
                    continue;
                std::int32_t count = 0;
                std::int32_t foundL = -1;
                std::int32_t foundC = -1;
                for (int d = 0; d < 4; ++d) {
                    const std::int32_t nl = l + kDl[d];
                    const std::int32_t nc = c + kDc[d];
                    // The check for touching tents is needed although another move puts grass
                    // around tents: a tent placed earlier in this same scan has no grass around it
                    // yet.
                    if (!IsOutsideBoard(nl, nc) && StateAt(nl, nc) == State::UNKNOWN &&
                        !IsSquareAdjacentToAnyExistingTent(nl, nc)) {
                        ++count;
                        foundL = nl;
                        foundC = nc;
                    }
                }
                // With two or more candidates the choice is open, and with none there is no square
                // to fill; the tree is then left as it is.
                if (count == 1) {
                    At(foundL, foundC).squareState = State::TENT;
                    // Here the owner is known, so the link is stored at once and the tree counts
                    // as linked for the rest of the scan.
                    At(foundL, foundC).tentIndex = At(l, c).treeIndex;
                    changed = true;
                }
            }
        }
        return changed;
    }

    // Links a tent when exactly one unlinked tree stands directly beside it. A tent between trees
    // 3 and 5 has to wait; once another tent takes 5, only 3 is left and the link follows. Links
    // made earlier in the scan already count for later tents.
    bool MakeMovePutLinksTentsToTrees() {
        static constexpr std::int32_t kDl[4] = {-1, 0, 1, 0};
        static constexpr std::int32_t kDc[4] = {0, 1, 0, -1};
        bool changed = false;
        for (std::int32_t l = 0; l < numLines; ++l) {
            for (std::int32_t c = 0; c < numCols; ++c) {
                if (!IsUnlinkedTent(l, c))
                    continue;
                std::int32_t count = 0;
                std::int32_t treeIndex = -1;
                for (int d = 0; d < 4; ++d) {
                    if (IsUnlinkedTree(l + kDl[d], c + kDc[d])) {
                        ++count;
                        treeIndex = At(l + kDl[d], c + kDc[d]).treeIndex;
                    }
                }
                if (count == 1) {
                    At(l, c).tentIndex = treeIndex;
                    changed = true;
                }
            }
        }
        return changed;
    }

    bool MakeMovePutGrassBecausePuttingTentWouldLinkToTwoTrees() {
        // UP, RIGHT, DOWN, LEFT
        static constexpr std::int32_t kDl[4] = {-1, 0, 1, 0};
        // A tent at (2,2) beside a tree at (1,2) would touch (1,1) and (1,3), leaving that tree
        // just one other place, the far square (0,2). If the far square is ruled out too, the tree
        // must use this tent. Two such trees would need the same tent, so the square is grass.
        static constexpr std::int32_t kDc[4] = {0, 1, 0, -1};
        bool changed = false;
        for (std::int32_t l = 0; l < numLines; ++l) {
            for (std::int32_t c = 0; c < numCols; ++c) {
                // Squares touching a tent are left to the grass-around-tents move. Skipping them
                // also means that the side squares of the trees examined below hold no tent yet.
                if (StateAt(l, c) != State::UNKNOWN || IsSquareAdjacentToAnyExistingTent(l, c)) {
                    continue;
                }
                std::int32_t count = 0;
                for (int d = 0; d < 4; ++d) {
                    const std::int32_t nl = l + kDl[d];
                    const std::int32_t nc = c + kDc[d];
                    const std::int32_t fl = l + 2 * kDl[d];
                    const std::int32_t fc = c + 2 * kDc[d];
                    if (!IsUnlinkedTree(nl, nc))
                        continue;
                    // A far square off the board is not available, and that test comes first. One
                    // that holds an unlinked tent is still a way out for the tree, unless that
                    // tent touches another.
                    const bool farCannot =
                        !IsAvailableForTent(fl, fc) || IsSquareAdjacentToAnyExistingTent(fl, fc);
                    if (farCannot)
                        ++count;
                }
                if (count >= 2) {
                    At(l, c).squareState = State::GRASS;
                    changed = true;
                }
            }
        }
        return changed;
    }

    bool MakeMovePutGrassBecausePuttingTentWouldKillAnAdjacentTree() {
        // up-left, up-right, down-right, down-left
        static constexpr std::int32_t kDl[4] = {-1, -1, 1, 1};
        // A tent at (3,3) touches two of the four places of a tree at (2,2), namely (3,2) and
        // (2,3). The tree then depends on the two places on its far side, (1,2) and (2,1).
        static constexpr std::int32_t kDc[4] = {-1, 1, 1, -1};
        bool changed = false;
        // Grass set here counts at once when later squares ask what is available, so the scan
        // order, column by column, can affect what a single pass finds.
        for (std::int32_t c = 0; c < numCols; ++c) {
            for (std::int32_t l = 0; l < numLines; ++l) {
                if (StateAt(l, c) != State::UNKNOWN)
                    continue;
                for (int d = 0; d < 4; ++d) {
                    const std::int32_t tl = l + kDl[d];
                    const std::int32_t tc = c + kDc[d];
                    if (!IsUnlinkedTree(tl, tc))
                        continue;
                    const bool verticalFree = IsAvailableForTent(tl + kDl[d], tc);
                    const bool horizontalFree = IsAvailableForTent(tl, tc + kDc[d]);
                    if (!verticalFree && !horizontalFree) {
                        At(l, c).squareState = State::GRASS;
                        changed = true;
                        // One tree left without a place is enough, and the square is no longer
                        // UNKNOWN, so the other diagonals need no look.
                        break;
                    }
                }
            }
        }
        return changed;
    }

    // Assumes a tent on each UNKNOWN square and asks whether the lines above and below could still
    // reach their headers. If the line above is five UNKNOWN squares, a tent at column 2 leaves
    // columns 0 and 4, room for 2. When 3 are missing there, the square must be grass; when 2 are
    // missing, it stays open.
    bool MakeMovePutGrassBecausePuttingTentWouldMakeAdjacentLineInvalidHoriz() {
        bool changed = false;
        for (std::int32_t l = 0; l < numLines; ++l) {
            for (std::int32_t c = 0; c < numCols; ++c) {
                if (StateAt(l, c) != State::UNKNOWN)
                    continue;
                // The edge test has to come first, because the queries index the matrix and the
                // headers without checking.
                if (l > 0 && GetNumberOfHorizBlocksSkippingSquaresAdjacentToCol(l - 1, c) <
                                 GetNumberOfMissingTentsHoriz(l - 1)) {
                    changed |= SetSquareFromUnknownToGrassIfApplicable(l, c);
                }
                // This runs even when the first test already set the grass. The helper then
                // returns false, and changed keeps its value.
                if (l < numLines - 1 && GetNumberOfHorizBlocksSkippingSquaresAdjacentToCol(
                                            l + 1, c) < GetNumberOfMissingTentsHoriz(l + 1)) {
                    changed |= SetSquareFromUnknownToGrassIfApplicable(l, c);
                }
            }
        }
        return changed;
    }

    // The same test for the columns to the left and right. Grass set in one column lowers the
    // capacity seen when the next column is tested, so one pass can build on its own results.
    bool MakeMovePutGrassBecausePuttingTentWouldMakeAdjacentColInvalidVert() {
        bool changed = false;
        for (std::int32_t c = 0; c < numCols; ++c) {
            for (std::int32_t l = 0; l < numLines; ++l) {
                if (StateAt(l, c) != State::UNKNOWN)
                    continue;
                if (c > 0 && GetNumberOfVertBlocksSkippingSquaresAdjacentToLine(c - 1, l) <
                                 GetNumberOfMissingTentsVert(c - 1)) {
                    changed |= SetSquareFromUnknownToGrassIfApplicable(l, c);
                }
                if (c < numCols - 1 && GetNumberOfVertBlocksSkippingSquaresAdjacentToLine(
                                           c + 1, l) < GetNumberOfMissingTentsVert(c + 1)) {
                    changed |= SetSquareFromUnknownToGrassIfApplicable(l, c);
                }
            }
        }
        return changed;
    }

    // How often each of the twelve steps of the main loop reported a change.
    std::array<std::int64_t, 12> changesByMove{};
    std::int32_t numLines;
    std::int32_t numCols;
    // headersVert has one entry per column and headersHoriz one per line. They keep the full tent
    // counts; the missing tents are derived from them and the board on each query.
    std::vector<std::int32_t> headersVert;
    std::vector<std::int32_t> headersHoriz;
    // Indexed by line first, then by column.
    std::vector<std::vector<BivoSolverSquare>> squaresMatrix;
};

}  // namespace bivo::reference
