/*
 * Solves a board by deduction, without guessing or undoing: moves turn unknown squares into grass
 * or tents and link tents to trees until none of them changes anything. The grid is held both as
 * squares with a state and as bit masks by row and by column; Grass, Tent and Link and the two
 * mask forms of Grass keep these in step, and the moves decide on the masks. A tent and its link
 * are separate facts, so a tent may stand unlinked until a later move settles its tree.
 * RunAllMoves drives the moves, and IsSolved then judges the resulting layout from the squares
 * alone.
 */
#include "solver/solver_match.h"

#include <bit>
#include <stdexcept>

#include "model/board_raw.h"
#include "platform/core/format.h"
#include "platform/core/game_error.h"
#include "solver/line_mask.h"
#include "solver/tent_layout.h"

namespace bivo {

using line_mask::Bit;
using line_mask::MaxTentsInRuns;
using line_mask::Spread3;

namespace {

// An empty mask would give 64, which is no square, so callers test for zero first. For 0b1100 the
// result is 2.
std::int32_t LowestBit(std::uint64_t bits) {
    return std::countr_zero(bits);
}

// Called while the constructor's arguments are built, so a board with unparsed arrays fails before
// any solver state exists. The result refers to the board's own vector.
const std::vector<std::int32_t>& RequireArray(const std::optional<std::vector<std::int32_t>>& a) {
    if (!a.has_value()) {
        throw std::invalid_argument("Board arrays are not parsed");
    }
    return *a;
}

}  // namespace

BivoSolverMatch::BivoSolverMatch(const BivoStaticBoardRaw& board)
    : BivoSolverMatch(&board, board.lines, board.cols, RequireArray(board.treesIndexes),
                      RequireArray(board.linesTentsCount), RequireArray(board.colsTentsCount)) {}

BivoSolverMatch::BivoSolverMatch(std::int32_t lines, std::int32_t cols,
                                 const std::vector<std::int32_t>& treesIndexes,
                                 const std::vector<std::int32_t>& linesTentsCount,
                                 const std::vector<std::int32_t>& colsTentsCount)
    : BivoSolverMatch(nullptr, lines, cols, treesIndexes, linesTentsCount, colsTentsCount) {}

BivoSolverMatch::BivoSolverMatch(const BivoStaticBoardRaw* board, std::int32_t lines,
                                 std::int32_t cols, const std::vector<std::int32_t>& treesIndexes,
                                 const std::vector<std::int32_t>& linesTentsCount,
                                 const std::vector<std::int32_t>& colsTentsCount)
    : boardRaw(board),
      numLines(lines),
      numCols(cols),
      numTrees(static_cast<std::int32_t>(treesIndexes.size())),
      headersVert(colsTentsCount),
      headersHoriz(linesTentsCount) {
    // Must come before the masks and the division below: it bounds both sides to 0..60, which
    // keeps the shifts in range, and it puts each tree on a square of the grid, so a grid without
    // columns has no tree and k / numCols never divides by zero.
    CheckSolverInput(lines, cols, treesIndexes, linesTentsCount, colsTentsCount);
    squares_.assign(static_cast<std::size_t>(numLines) * static_cast<std::size_t>(numCols),
                    BivoSolverSquare{});
    treeLinked_.assign(treesIndexes.size(), 0);
    // A shift by 64 is undefined, hence the separate case for an empty side. With 5 columns the
    // shift is 59 and the mask is 0b11111.
    rowFull_ = numCols == 0 ? 0 : (~Mask{0} >> (64 - numCols));
    colFull_ = numLines == 0 ? 0 : (~Mask{0} >> (64 - numLines));
    for (std::int32_t l = 0; l < numLines; ++l) {
        rowUnknown_[l] = rowFull_;
    }
    for (std::int32_t c = 0; c < numCols; ++c) {
        colUnknown_[c] = colFull_;
    }
    for (std::int32_t i = 0; i < numTrees; ++i) {
        const std::int32_t k = treesIndexes[static_cast<std::size_t>(i)];
        const std::int32_t l = k / numCols;
        const std::int32_t c = k % numCols;
        SquareAt(l, c).InitializeTree(i);
        // A tree's square leaves the unknown masks for good, so trees split the runs of unknown
        // squares just as grass does.
        rowUnknown_[l] &= ~Bit(c);
        colUnknown_[c] &= ~Bit(l);
        rowUnlinkedTree_[l] |= Bit(c);
        colUnlinkedTree_[c] |= Bit(l);
    }
}

// ---------------------------------------------------------------- run

bool BivoSolverMatch::RunAllMoves() {
    MakeMovePutGrassSquaresAwayFromUnlinkedTrees();
    // From the start a column or line that takes no tents offers no squares, so the first moves of
    // the loop already see its neighbours' runs cut.
    InitialMovePutGrassSquaresOnHeadersWithZero();
    // The || chain stops at the first move that changes something and the loop then begins again
    // at the first move, so a move further down is reached only when those before it found
    // nothing. Each true result means that an unknown square was settled or a tent linked, and
    // neither is ever reverted, so the loop ends. On a contradictory grid the block moves throw
    // GameError out of here.
    while (MakeMovePutTentsOnSameNumberOfBlocksVert() || MakeMovePutGrassAroundTents() ||
           MakeMovePutTentsOnSameNumberOfBlocksHoriz() || MakeMovePutGrassAroundTents() ||
           MakeMovePutTentOnTreesWithOnlyOneUnknownSquare() || MakeMovePutGrassAroundTents() ||
           MakeMovePutLinksTentsToTrees() || MakeMovePutGrassSquaresAwayFromUnlinkedTrees() ||
           MakeMovePutGrassBecausePuttingTentWouldLinkToTwoTrees() ||
           MakeMovePutGrassBecausePuttingTentWouldKillAnAdjacentTree() ||
           MakeMovePutGrassBecausePuttingTentWouldMakeAdjacentLineInvalidHoriz() ||
           MakeMovePutGrassBecausePuttingTentWouldMakeAdjacentColInvalidVert()) {
    }
    // Only the number of tents is compared; whether they form a valid layout is for IsSolved to
    // tell.
    return GetCountOfPlacedTents() == numTrees;
}

bool BivoSolverMatch::IsSolved() const {
    if (GetCountOfPlacedTents() != numTrees) {
        return false;
    }
    std::vector<std::int32_t> trees;
    std::vector<std::int32_t> tents;
    trees.reserve(static_cast<std::size_t>(numTrees));
    tents.reserve(static_cast<std::size_t>(numTrees));
    for (std::int32_t l = 0; l < numLines; ++l) {
        for (std::int32_t c = 0; c < numCols; ++c) {
            const auto state = GetSquare(l, c).squareState;
            if (state == BivoSolverSquareState::TREE) {
                // The scan goes line by line, so both lists come out in ascending index order.
                trees.push_back(l * numCols + c);
            } else if (state == BivoSolverSquareState::TENT) {
                tents.push_back(l * numCols + c);
            }
        }
    }
    // Two trees on one square would be one tree here: the board cannot be solved then.
    if (static_cast<std::int32_t>(trees.size()) != numTrees) {
        return false;
    }
    // The links made by the moves are not passed on: the layout is judged from positions and
    // headers.
    return IsTentLayoutValid(numLines, numCols, trees, headersHoriz, headersVert, tents);
}

// ---------------------------------------------------------------- state changes

void BivoSolverMatch::Grass(std::int32_t line, std::int32_t col) {
    // The caller makes sure the square is unknown. Row and column masks describe the same squares,
    // so a change has to reach both, or the horizontal and vertical moves would reason about
    // different grids.
    SquareAt(line, col).squareState = BivoSolverSquareState::GRASS;
    rowUnknown_[line] &= ~Bit(col);
    colUnknown_[col] &= ~Bit(line);
}

void BivoSolverMatch::GrassRowMask(std::int32_t line, Mask cols) {
    // The line's own mask is cleared in one step, but each square sits in a different column mask,
    // so those are cleared one by one. The mask must hold unknown squares only, since the state is
    // overwritten unchecked.
    rowUnknown_[line] &= ~cols;
    while (cols != 0) {
        const std::int32_t c = LowestBit(cols);
        // Drops the lowest set bit: 0b0110 becomes 0b0100.
        cols &= cols - 1;
        SquareAt(line, c).squareState = BivoSolverSquareState::GRASS;
        colUnknown_[c] &= ~Bit(line);
    }
}

// The same as GrassRowMask with the axes exchanged: bits of the mask are lines here, and the row
// masks are the ones cleared one by one.
void BivoSolverMatch::GrassColMask(std::int32_t col, Mask lines) {
    colUnknown_[col] &= ~lines;
    while (lines != 0) {
        const std::int32_t l = LowestBit(lines);
        lines &= lines - 1;
        SquareAt(l, col).squareState = BivoSolverSquareState::GRASS;
        rowUnknown_[l] &= ~Bit(col);
    }
}

// Places an unlinked tent on a square the caller knows to be unknown. The squares around it stay
// unknown and are only noted in rowTouchingTent_; MakeMovePutGrassAroundTents turns them to grass
// later.
void BivoSolverMatch::Tent(std::int32_t line, std::int32_t col) {
    SquareAt(line, col).squareState = BivoSolverSquareState::TENT;
    rowUnknown_[line] &= ~Bit(col);
    colUnknown_[col] &= ~Bit(line);
    rowTent_[line] |= Bit(col);
    colTent_[col] |= Bit(line);
    ++rowTentCount_[line];
    ++colTentCount_[col];
    // A tent in column 4 gives bits 3, 4 and 5. The lines above and below take all three, as tents
    // may not touch diagonally either; the tent's own line leaves out bit 4. In the last column a
    // bit beyond the grid gets set, so readers must intersect the mask with real squares.
    const Mask near = Spread3(Bit(col));
    rowTouchingTent_[line] |= near & ~Bit(col);
    if (line > 0) {
        rowTouchingTent_[line - 1] |= near;
    }
    if (line + 1 < numLines) {
        rowTouchingTent_[line + 1] |= near;
    }
    rowUnlinkedTent_[line] |= Bit(col);
    colUnlinkedTent_[col] |= Bit(line);
}

// Pairs one tent with one tree and takes both out of the unlinked masks, which is what keeps
// either from being paired twice. Nothing is checked here: the caller must know that they are side
// by side and both unlinked.
void BivoSolverMatch::Link(std::int32_t tentLine, std::int32_t tentCol, std::int32_t treeLine,
                           std::int32_t treeCol) {
    const std::int32_t treeIndex = GetSquare(treeLine, treeCol).treeIndex;
    SquareAt(tentLine, tentCol).tentIndex = treeIndex;
    rowUnlinkedTent_[tentLine] &= ~Bit(tentCol);
    colUnlinkedTent_[tentCol] &= ~Bit(tentLine);
    treeLinked_[static_cast<std::size_t>(treeIndex)] = 1;
    rowUnlinkedTree_[treeLine] &= ~Bit(treeCol);
    colUnlinkedTree_[treeCol] &= ~Bit(treeLine);
}

// ---------------------------------------------------------------- queries

std::int32_t BivoSolverMatch::GetNumberOfMissingTents(BivoSolverAxis axis,
                                                      std::int32_t index) const {
    const auto i = static_cast<std::size_t>(index);
    // The checked at() comes before the unchecked count array, so an index outside the headers
    // throws instead of reading past the array.
    const std::int32_t header = HeadersOf(axis).at(i);
    // Negative when the line already has more tents than its header allows; the block move treats
    // that as a contradiction.
    return header - (axis == BivoSolverAxis::HORIZ ? rowTentCount_ : colTentCount_)[i];
}

// An upper limit that looks at this line alone: unknown runs of 3 and 4 squares hold 2 tents each,
// so the result is 4.
std::int32_t BivoSolverMatch::GetNumberOfPossibleTentBlocks(BivoSolverAxis axis,
                                                            std::int32_t index) const {
    return MaxTentsInRuns(UnknownOf(axis, index));
}

std::int32_t BivoSolverMatch::GetUnknownBlockSize(BivoSolverAxis axis, std::int32_t index,
                                                  std::int32_t start) const {
    // A position along a line is a column number and the other way round, so start is checked
    // against the other axis.
    if (!InAxis(axis, index) || !InAxis(Across(axis), start)) {
        return 0;
    }
    // Counts onwards from start, not the whole run: with squares 1 to 3 unknown, start 1 gives 3,
    // start 2 gives 2 and start 0 gives 0.
    return std::countr_one(UnknownOf(axis, index) >> start);
}

// The tents this line could still hold if a neighbouring line had a tent at avoid, which rules out
// avoid and the squares on both sides of it. A run over squares 0 to 4 holds 3 tents; with avoid 1
// only squares 3 and 4 remain and it holds 1.
std::int32_t BivoSolverMatch::GetNumberOfBlocksSkippingSquaresAdjacentTo(BivoSolverAxis axis,
                                                                         std::int32_t index,
                                                                         std::int32_t avoid) const {
    return MaxTentsInRuns(UnknownOf(axis, index) & ~line_mask::Window3(avoid));
}

std::int32_t BivoSolverMatch::GetUnknownBlockSizeWithAvoidingParam(BivoSolverAxis axis,
                                                                   std::int32_t index,
                                                                   std::int32_t start,
                                                                   std::int32_t avoid) const {
    if (!InAxis(axis, index) || !InAxis(Across(axis), start)) {
        return 0;
    }
    // The squares around avoid count as taken, so a start among them gives 0.
    const Mask runs = UnknownOf(axis, index) & ~line_mask::Window3(avoid);
    return std::countr_one(runs >> start);
}

std::int32_t BivoSolverMatch::GetCountOfPlacedTents() const {
    std::int32_t count = 0;
    for (std::int32_t l = 0; l < numLines; ++l) {
        count += line_mask::CountBits(rowTent_[l]);
    }
    return count;
}

bool BivoSolverMatch::IsOutsideBoard(std::int32_t line, std::int32_t col) const {
    return !InRows(line) || !InCols(col);
}

bool BivoSolverMatch::IsTreeLinkedToAnyTent(std::int32_t treeIndex) const {
    // A negative index is a caller's error and throws, while one past the last tree just reads as
    // not linked.
    if (treeIndex < 0) {
        throw GameError("treeIndex < 0");
    }
    return treeIndex < numTrees && treeLinked_[static_cast<std::size_t>(treeIndex)] != 0;
}

bool BivoSolverMatch::IsSquareAdjacentToAnyExistingTent(std::int32_t line, std::int32_t col) const {
    for (std::int32_t dl = -1; dl <= 1; ++dl) {
        for (std::int32_t dc = -1; dc <= 1; ++dc) {
            const std::int32_t l = line + dl;
            const std::int32_t c = col + dc;
            // The bounds test has to precede the mask lookup, since neighbours of a border square
            // may lie off the grid.
            if ((dl != 0 || dc != 0) && !IsOutsideBoard(l, c) && (rowTent_[l] >> c & 1) != 0) {
                return true;
            }
        }
    }
    return false;
}

// ---------------------------------------------------------------- square helpers

bool BivoSolverMatch::SetSquareFromUnknownToGrassIfApplicable(std::int32_t line, std::int32_t col) {
    // Squares off the grid are refused quietly, so callers can pass neighbours of border squares
    // as they are. Trees, tents and existing grass are left alone.
    if (IsOutsideBoard(line, col) || (rowUnknown_[line] >> col & 1) == 0) {
        return false;
    }
    Grass(line, col);
    return true;
}

bool BivoSolverMatch::SetSquareFromUnknownToTent(std::int32_t line, std::int32_t col,
                                                 std::int32_t treeLine, std::int32_t treeCol) {
    if (IsOutsideBoard(line, col) || (rowUnknown_[line] >> col & 1) == 0) {
        return false;
    }
    Tent(line, col);
    // The outcome of the link is not reported: true means that the tent was placed, and a tent
    // left without a link can still get one from MakeMovePutLinksTentsToTrees.
    LinkTentToTree(line, col, treeLine, treeCol);
    return true;
}

bool BivoSolverMatch::LinkTentToTree(std::int32_t tentLine, std::int32_t tentCol,
                                     std::int32_t treeLine, std::int32_t treeCol) {
    // Tent and tree must share a side; a diagonal neighbour does not qualify.
    const bool nextTo =
        (treeLine == tentLine && (treeCol == tentCol - 1 || treeCol == tentCol + 1)) ||
        (treeCol == tentCol && (treeLine == tentLine - 1 || treeLine == tentLine + 1));
    if (!nextTo || IsOutsideBoard(tentLine, tentCol) || IsOutsideBoard(treeLine, treeCol) ||
        (rowUnlinkedTent_[tentLine] >> tentCol & 1) == 0 ||
        (rowUnlinkedTree_[treeLine] >> treeCol & 1) == 0) {
        return false;
    }
    Link(tentLine, tentCol, treeLine, treeCol);
    return true;
}

bool BivoSolverMatch::PutGrassOnAllSquaresOf(BivoSolverAxis axis, std::int32_t index) {
    const Mask unknown = UnknownOf(axis, index);
    // Reporting no change when nothing was unknown matters, because the loop in RunAllMoves goes
    // on for as long as a move reports one.
    if (unknown == 0) {
        return false;
    }
    GrassMask(axis, index, unknown);
    return true;
}

bool BivoSolverMatch::PutGrassOnAdjacentSquaresOf(std::int32_t line, std::int32_t col) {
    bool changed = false;
    for (std::int32_t dl = -1; dl <= 1; ++dl) {
        for (std::int32_t dc = -1; dc <= 1; ++dc) {
            if (dl != 0 || dc != 0) {
                // The |= calls the helper for all eight neighbours, where || would stop at the
                // first one changed.
                changed |= SetSquareFromUnknownToGrassIfApplicable(line + dl, col + dc);
            }
        }
    }
    return changed;
}

char BivoSolverMatch::GetBoardChar(std::int32_t line, std::int32_t col) const {
    switch (GetSquare(line, col).squareState) {
        case BivoSolverSquareState::UNKNOWN:
            return '.';
        case BivoSolverSquareState::GRASS:
            return 'G';
        case BivoSolverSquareState::TENT:
            return '#';
        case BivoSolverSquareState::TREE:
            return 'T';
    }
    throw std::out_of_range("Unknown solver square state");
}

std::string BivoSolverMatch::BuildBoardText() const {
    std::string text;
    // One extra character per line for its line break: 3 lines of 4 columns take 15.
    text.reserve(static_cast<std::size_t>((numCols + 1) * numLines));
    for (std::int32_t l = 0; l < numLines; ++l) {
        for (std::int32_t c = 0; c < numCols; ++c) {
            text.push_back(GetBoardChar(l, c));
        }
        text.push_back('\n');
    }
    return text;
}

// ---------------------------------------------------------------- moves

void BivoSolverMatch::InitialMovePutGrassSquaresOnHeadersWithZero() {
    for (std::int32_t c = 0; c < numCols; ++c) {
        // A negative header also passes this test; its line then fails in
        // MakeMovePutTentsOnSameNumberOfBlocks, where the missing count is below zero.
        if (headersVert[static_cast<std::size_t>(c)] < 1) {
            PutGrassOnAllSquaresOfVert(c);
        }
    }
    for (std::int32_t l = 0; l < numLines; ++l) {
        if (headersHoriz[static_cast<std::size_t>(l)] < 1) {
            PutGrassOnAllSquaresOfHoriz(l);
        }
    }
}

// Grass never makes a tree linked, so the whole line is decided at once.
bool BivoSolverMatch::MakeMovePutGrassSquaresAwayFromUnlinkedTrees() {
    bool changed = false;
    for (std::int32_t l = 0; l < numLines; ++l) {
        const Mask own = rowUnlinkedTree_[l];
        // A new tent needs an unlinked tree beside it, so unknown squares without one become
        // grass. A tree in column 3 keeps columns 2 and 4 of its own line and column 3 of the
        // lines above and below.
        const Mask nearTree =
            RowUnlinkedTree(l - 1) | RowUnlinkedTree(l + 1) | (own << 1) | (own >> 1);
        const Mask grass = rowUnknown_[l] & ~nearTree;
        if (grass != 0) {
            GrassRowMask(l, grass);
            changed = true;
        }
    }
    return changed;
}

bool BivoSolverMatch::MakeMovePutGrassAroundTents() {
    bool changed = false;
    for (std::int32_t l = 0; l < numLines; ++l) {
        // A tent's own square is never unknown, so the squares around the tents are the ones
        // touching a tent.
        const Mask grass = rowUnknown_[l] & rowTouchingTent_[l];
        if (grass != 0) {
            GrassRowMask(l, grass);
            changed = true;
        }
    }
    return changed;
}

// A line fills only itself and puts grass beside its even blocks, in the lines next to it; the
// later lines are decided on the grid as it stands after the earlier ones.
bool BivoSolverMatch::MakeMovePutTentsOnSameNumberOfBlocks(BivoSolverAxis axis) {
    bool changed = false;
    for (std::int32_t i = 0; i < CountOf(axis); ++i) {
        const std::int32_t missing = GetNumberOfMissingTents(axis, i);
        if (missing < 0) {
            throw GameError(
                FormatComposite("Placed more tents than header!! {0}: {1}", AxisName(axis), i));
        }
        // Must be settled before the runs are compared: a line with all its tents placed has only
        // grass left, however many its runs could hold.
        if (missing == 0) {
            changed |= PutGrassOnAllSquaresOf(axis, i);
            continue;
        }
        const std::int32_t possible = MaxTentsInRuns(UnknownOf(axis, i));
        if (possible < missing) {
            throw GameError(FormatComposite("Has more tents than possible blocks!! {0}: {1}",
                                            AxisName(axis), i));
        }
        // With no place to spare, each run must hold its maximum. Runs of 3 and 2 squares hold 2 +
        // 1 tents, so with 3 missing both runs are forced to be full.
        if (possible == missing) {
            changed |= FillBlocksOf(axis, i);
        }
    }
    return changed;
}

bool BivoSolverMatch::FillBlocksOf(BivoSolverAxis axis, std::int32_t index) {
    bool changed = false;
    // A copy, so the tents and grass placed below do not break up the run being worked on.
    Mask blocks = UnknownOf(axis, index);
    while (blocks != 0) {
        const std::int32_t start = LowestBit(blocks);
        const std::int32_t size = std::countr_one(blocks >> start);
        // Start 2 and size 3 give 0b111 << 2 = 0b11100.
        const Mask block = (size >= 64 ? ~Mask{0} : (Bit(size) - 1)) << start;
        blocks &= ~block;
        // An odd run has just one fullest placement: 5 squares take tents at offsets 0, 2 and 4
        // and grass at 1 and 3. An even run has several, so its own squares stay open.
        if (size % 2 == 1) {
            for (std::int32_t i = 0; i < size; ++i) {
                if (i % 2 == 0) {
                    TentAt(axis, index, start + i);
                } else {
                    GrassAt(axis, index, start + i);
                }
            }
            changed = true;
        } else {
            // However an even run is filled to its maximum, each square beside it touches one of
            // its tents. For 4 squares the placements are offsets 0 and 2, 0 and 3, or 1 and 3,
            // and each of them reaches all four squares alongside. Beyond the ends of the run that
            // is not certain, so the grass keeps to its span.
            for (const std::int32_t side : {index - 1, index + 1}) {
                const Mask grass = UnknownOf(axis, side) & block;
                // The even run stays unknown and is met again on the next call, so only new grass
                // may count as a change; otherwise the loop in RunAllMoves would not end.
                if (grass != 0) {
                    GrassMask(axis, side, grass);
                    changed = true;
                }
            }
        }
    }
    return changed;
}

// A new tent changes which squares touch a tent, so the trees are taken one at a time.
bool BivoSolverMatch::MakeMovePutTentOnTreesWithOnlyOneUnknownSquare() {
    bool changed = false;
    for (std::int32_t l = 0; l < numLines; ++l) {
        // The line's unlinked trees as they stand when it is reached, in column order, each one
        // judged on the grid as the tents placed before it left it: the whole line is judged at
        // once, and again after each tent.
        Mask trees = rowUnlinkedTree_[l];
        while (trees != 0) {
            // Up, down, left, right: the squares that are unknown and touch no tent.
            const Mask up = RowOpenForTent(l - 1);
            const Mask down = RowOpenForTent(l + 1);
            const Mask own = RowOpenForTent(l);
            // Shifted so that bit c tells about the tree in column c: its left neighbour c - 1
            // moves up by one, its right neighbour c + 1 down by one.
            const Mask left = own << 1;
            const Mask right = own >> 1;
            // A tree beside an unlinked tent is passed over, because that tent may turn out to be
            // its own.
            const Mask ownTents = rowUnlinkedTent_[l];
            const Mask nextToUnlinkedTent =
                ownTents >> 1 | ownTents << 1 | RowUnlinkedTent(l - 1) | RowUnlinkedTent(l + 1);
            // At least one open side but not two or more leaves the trees with exactly one.
            const Mask single = trees & ~nextToUnlinkedTent & (up | down | left | right) &
                                ~line_mask::AtLeastTwoOf(up, down, left, right);
            if (single == 0) {
                break;
            }
            const std::int32_t c = LowestBit(single);
            // Drops column c and all columns before it: c = 3 clears bits 0 to 3. A tree further
            // left that this tent reduces to one open side waits for the next call.
            trees &= ~((Bit(c) << 1) - 1);
            // Exactly one side is open, so the order of these tests does not affect the result.
            const std::int32_t foundLine = (up >> c & 1) != 0     ? l - 1
                                           : (down >> c & 1) != 0 ? l + 1
                                                                  : l;
            const std::int32_t foundCol = foundLine != l ? c : (left >> c & 1) != 0 ? c - 1 : c + 1;
            Tent(foundLine, foundCol);
            // Linked directly, without the checks of LinkTentToTree: the square was found from
            // this tree, which is still unlinked, and the tent is new.
            Link(foundLine, foundCol, l, c);
            changed = true;
        }
    }
    return changed;
}

// A link makes its tree linked for the tents after it, so the tents are taken one at a time.
bool BivoSolverMatch::MakeMovePutLinksTentsToTrees() {
    bool changed = false;
    for (std::int32_t l = 0; l < numLines; ++l) {
        Mask tents = rowUnlinkedTent_[l];
        while (tents != 0) {
            const std::int32_t c = LowestBit(tents);
            tents &= tents - 1;
            std::int32_t count = 0;
            std::int32_t treeLine = -1;
            std::int32_t treeCol = -1;
            const auto consider = [&](std::int32_t nl, std::int32_t nc) {
                if (!IsOutsideBoard(nl, nc) && (rowUnlinkedTree_[nl] >> nc & 1) != 0) {
                    ++count;
                    treeLine = nl;
                    treeCol = nc;
                }
            };
            consider(l - 1, c);
            consider(l, c + 1);
            consider(l + 1, c);
            consider(l, c - 1);
            // With one unlinked tree beside it, the tent can belong to no other. With two it waits
            // until one of them is linked elsewhere. The stored position is that of the last tree
            // found, so it means something only when the count is 1.
            if (count == 1) {
                Link(l, c, treeLine, treeCol);
                changed = true;
            }
        }
    }
    return changed;
}

// Grass on X can only matter to the square two steps further along its line (for which X is the
// far square to the LEFT) and to the lines below, which are decided after this one. The other
// three directions are read once per line; the LEFT one is read again after each change until the
// line stops changing, which gives exactly the squares a left-to-right scan turns to grass.
bool BivoSolverMatch::MakeMovePutGrassBecausePuttingTentWouldLinkToTwoTrees() {
    bool changed = false;
    for (std::int32_t l = 0; l < numLines; ++l) {
        const Mask candidates = rowUnknown_[l] & ~RowTouchingTent(l);
        if (candidates == 0) {
            continue;
        }
        const Mask ownTrees = rowUnlinkedTree_[l];
        const auto farFree = [&](std::int32_t line) {
            return RowAvailable(line) & ~RowTouchingTent(line);
        };
        // A tent on X rules out the squares on both sides of the tree above it, since they touch
        // X. If the far square beyond the tree is not free either, the tree depends on X. Two such
        // trees would need the same tent, so X must be grass.
        const Mask up = RowUnlinkedTree(l - 1) & ~farFree(l - 2);
        const Mask down = RowUnlinkedTree(l + 1) & ~farFree(l + 2);
        Mask ownFree = farFree(l);
        // For X in column 4 the tree is in column 5 and its far square in column 6, hence the
        // shifts by 1 and 2.
        const Mask right = (ownTrees >> 1) & ~(ownFree >> 2);
        Mask grass = 0;
        while (true) {
            const Mask left = (ownTrees << 1) & ~(ownFree << 2);
            const Mask next = line_mask::AtLeastTwoOf(up, right, down, left) & candidates;
            if (next == grass) {
                break;
            }
            // ownFree only loses squares, so next only grows and the loop ends; just the newly
            // found squares are written.
            GrassRowMask(l, next & ~grass);
            ownFree &= ~next;
            grass = next;
        }
        changed |= grass != 0;
    }
    return changed;
}

// Grass on X in column c can only change the far squares read for columns c + 1 and c + 2, so
// a whole column is decided at once, on the grid as the earlier columns left it.
bool BivoSolverMatch::MakeMovePutGrassBecausePuttingTentWouldKillAnAdjacentTree() {
    bool changed = false;
    for (std::int32_t c = 0; c < numCols; ++c) {
        const Mask unknown = colUnknown_[c];
        if (unknown == 0) {
            continue;
        }
        const Mask treesLeft = ColUnlinkedTree(c - 1);
        const Mask treesRight = ColUnlinkedTree(c + 1);
        if ((treesLeft | treesRight) == 0) {
            continue;
        }
        const Mask freeLeft = ColAvailable(c - 1);
        const Mask freeLeft2 = ColAvailable(c - 2);
        const Mask freeRight = ColAvailable(c + 1);
        const Mask freeRight2 = ColAvailable(c + 2);
        const Mask upLeft = (treesLeft << 1) & ~(freeLeft << 2) & ~(freeLeft2 << 1);
        const Mask upRight = (treesRight << 1) & ~(freeRight << 2) & ~(freeRight2 << 1);
        const Mask downRight = (treesRight >> 1) & ~(freeRight >> 2) & ~(freeRight2 >> 1);
        const Mask downLeft = (treesLeft >> 1) & ~(freeLeft >> 2) & ~(freeLeft2 >> 1);
        // One such tree is enough to rule the square out.
        const Mask grass = unknown & (upLeft | upRight | downRight | downLeft);
        if (grass != 0) {
            GrassColMask(c, grass);
            changed = true;
        }
    }
    return changed;
}

// Taking three squares out of a line lowers the tents its blocks can hold by at most two, so a
// line with two spare places needs no square-by-square test. Grass on line l changes only what
// lines l - 1 and l + 1 read, never line l itself, so a whole line is decided at once.
bool BivoSolverMatch::MakeMovePutGrassBecausePuttingTentWouldMakeAdjacentLineInvalid(
    BivoSolverAxis axis) {
    bool changed = false;
    for (std::int32_t l = 0; l < CountOf(axis); ++l) {
        const Mask unknown = UnknownOf(axis, l);
        if (unknown == 0) {
            continue;
        }
        Mask grass = 0;
        for (const std::int32_t other : {l - 1, l + 1}) {
            if (!InAxis(axis, other)) {
                continue;
            }
            const std::int32_t missing = GetNumberOfMissingTents(axis, other);
            const Mask runs = UnknownOf(axis, other);
            if (MaxTentsInRuns(runs) >= missing + 2) {
                continue;
            }
            // Squares already ruled out by line l - 1 need no second test against line l + 1.
            Mask squares = unknown & ~grass;
            while (squares != 0) {
                const std::int32_t j = LowestBit(squares);
                squares &= squares - 1;
                // Say the neighbouring line has squares 2 to 4 unknown and 2 tents missing. A tent
                // at j = 1 leaves it squares 3 and 4, which hold 1, so j becomes grass; j = 0
                // leaves all three, which hold 2, so it stays open.
                if (MaxTentsInRuns(runs & ~line_mask::Window3(j)) < missing) {
                    grass |= Bit(j);
                }
            }
        }
        if (grass != 0) {
            GrassMask(axis, l, grass);
            changed = true;
        }
    }
    return changed;
}

}  // namespace bivo
