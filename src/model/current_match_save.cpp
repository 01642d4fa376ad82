/*
 * Turns the match into save data and restores it from there. An ongoing match is stored as two
 * strings, one digit per square and one character per tree, both in row-major order, and loading
 * depends on the same order. LoadMatchStateFromSave writes squares first, then links, and then
 * checks that links and tents fit together. Any standard exception on the way ends in a reset
 * board with the clock at zero. A finished match is reduced to its best time.
 */
#include <cmath>
#include <stdexcept>

#include "model/current_match.h"
#include "model/util.h"
#include "platform/core/format.h"
#include "platform/core/game_error.h"
#include "platform/core/log.h"

namespace bivo {

namespace {

// Whole seconds of a match clock, at least MIN_VALID_BEST_TIME_SECS and at most the 32-bit top
// (a float clock of 2^31 s or more does not fit an int32).
std::int32_t WholeMatchSeconds(float seconds) {
    // Works in double because a float cannot hold 2147483647 exactly. Example: 83.9 becomes 83; a
    // negative clock becomes 0 and is then raised to the minimum.
    const double t = std::trunc(static_cast<double>(seconds));
    if (t >= 2147483647.0) {
        return 2147483647;
    }
    return std::max(static_cast<std::int32_t>(std::max(t, 0.0)),
                    BivoUtil::MIN_VALID_BEST_TIME_SECS);
}

}  // namespace

std::int32_t BivoCurrentMatch::GetValueOfSquareState(BivoSquareState state) {
    switch (state) {
        case BivoSquareState::UNKNOWN:
            return SQUARE_CLOSED_VALUE;
        case BivoSquareState::GRASS:
            return SQUARE_OPEN_VALUE;
        case BivoSquareState::TENT:
            return SQUARE_TENT_VALUE;
    }
    // Reached only by a value outside the three enumerators, such as one made by a cast.
    throw GameError("Square state state invalid!!");
}

BivoSquareState BivoCurrentMatch::GetStateOfSquareValue(std::int32_t value) {
    switch (value) {
        case SQUARE_CLOSED_VALUE:
            return BivoSquareState::UNKNOWN;
        case SQUARE_OPEN_VALUE:
            return BivoSquareState::GRASS;
        case SQUARE_TENT_VALUE:
            return BivoSquareState::TENT;
        default:
            // Also stops characters in a save that are no known digit, since the loader passes in
            // the character minus '0'.
            throw GameError("Square state int invalid!!");
    }
}

std::int32_t BivoCurrentMatch::ConvertTreeIndexToLineCol(bool isLine,
                                                         std::int32_t treeIndex) const {
    // The loader relies on this throw to reject a link string with more characters than the board
    // has trees.
    if (treeIndex < 0 || treeIndex >= static_cast<std::int32_t>(treesRowMajor_.size())) {
        throw GameError("Tree index not found: " + std::to_string(treeIndex));
    }
    const SquarePos tree = treesRowMajor_[static_cast<std::size_t>(treeIndex)];
    return isLine ? tree.line : tree.col;
}

std::optional<BivoOngoingMatchSaveData> BivoCurrentMatch::BuildOngoingSaveData() const {
    // Nothing is saved for a finished match or within the first five seconds; exactly 5.0 still
    // counts as too early.
    if (hasFinished || totalMatchSeconds <= 5.0f) {
        return std::nullopt;
    }
    std::string squares;
    squares.reserve(static_cast<std::size_t>(numLines) * static_cast<std::size_t>(numCols));
    bool anyMarked = false;
    for (std::int32_t line = 0; line < numLines; ++line) {
        for (std::int32_t col = 0; col < numCols; ++col) {
            const BivoSquareState state = squareStates_(line, col);
            anyMarked = anyMarked || state != BivoSquareState::UNKNOWN;
            // Tree squares get a digit too, so the position in the string stays line * numCols +
            // col. The state values must stay within 0 to 9 to fit one character.
            squares.push_back(static_cast<char>('0' + GetValueOfSquareState(state)));
        }
    }
    // Example: one marked square is enough to save at 6 seconds, while an empty board is skipped
    // at 59 and saved at 60.
    if (!anyMarked && totalMatchSeconds < 60.0f) {
        return std::nullopt;  // an untouched board is saved only after a minute
    }
    std::string links;
    links.reserve(treesRowMajor_.size());
    for (const SquarePos& tree : treesRowMajor_) {
        // The character's position stands for the tree, so the order of treesRowMajor_ must be the
        // same when the save is loaded.
        links.push_back(BivoUtil::ConvertTreeLinkToChar(treeLinks(tree.line, tree.col)));
    }
    BivoOngoingMatchSaveData data;
    data.diffType = boardRaw->diffType;
    data.boardNum = boardRaw->boardNum;
    data.currentMatchTime = WholeMatchSeconds(totalMatchSeconds);
    data.squaresStateString = std::move(squares);
    data.treeLinksString = std::move(links);
    return data;
}

std::optional<BivoFinishedMatchSaveData> BivoCurrentMatch::BuildFinishedMatchData() const {
    if (!hasFinished) {
        return std::nullopt;
    }
    const std::int32_t t = WholeMatchSeconds(totalMatchSeconds);
    BivoFinishedMatchSaveData data;
    data.diffType = boardRaw->diffType;
    data.boardNum = boardRaw->boardNum;
    // Keeps the lower time: a previous best of 80 against 95 now stays 80. A previous best below
    // the valid minimum counts as none, and the current time is taken.
    data.bestTimeSecs =
        previousBestTime >= BivoUtil::MIN_VALID_BEST_TIME_SECS && previousBestTime < t
            ? previousBestTime
            : t;
    return data;
}

void BivoCurrentMatch::LoadMatchStateFromSave(
    const std::optional<BivoOngoingMatchSaveData>& ongoingRaw) {
    if (!ongoingRaw) {
        return;
    }
    try {
        totalMatchSeconds_ = static_cast<float>(ongoingRaw->currentMatchTime);
        const std::string& squares = ongoingRaw->squaresStateString;
        // Multiplied in 64 bits so that the product cannot overflow.
        const std::int64_t squareCount = static_cast<std::int64_t>(numLines) * numCols;
        for (std::size_t i = 0; i < squares.size(); ++i) {
            const BivoSquareState state = GetStateOfSquareValue(squares[i] - '0');
            // Checked before the index is narrowed and split below. A string that is too long
            // fails here, while a shorter one is accepted and leaves the remaining squares as they
            // were.
            if (static_cast<std::int64_t>(i) >= squareCount) {
                throw GameError("Square index outside the board: " + std::to_string(i));
            }
            const auto line = static_cast<std::int32_t>(i) / numCols;
            const auto col = static_cast<std::int32_t>(i) % numCols;
            if (treesMatrix(line, col)) {
                // The digit of a tree square is a mere placeholder; anything but UNKNOWN means the
                // save does not match this board's trees.
                if (state != BivoSquareState::UNKNOWN) {
                    throw GameError("Square state on a tree: " + std::to_string(i));
                }
                continue;
            }
            SetSquareStateInternal(line, col, state);
        }
        const std::string& links = ongoingRaw->treeLinksString;
        for (std::size_t k = 0; k < links.size(); ++k) {
            // The cap keeps a huge index from turning negative in the cast; it stays large and is
            // rejected by the range check.
            const auto treeIndex = static_cast<std::int32_t>(
                std::min<std::size_t>(k, static_cast<std::size_t>(INT32_MAX)));
            const std::int32_t line = ConvertTreeIndexToLineCol(true, treeIndex);
            const std::int32_t col = ConvertTreeIndexToLineCol(false, treeIndex);
            treeLinks(line, col) = BivoUtil::ConvertTreeCharToLink(links[k]);
        }
        // A link must point at a tent that no other tree links to.
        for (const SquarePos& tree : treesRowMajor_) {
            // This needs a second pass, because a conflict between two trees shows only once the
            // links are all in place.
            const BivoLinkDirectionType link = treeLinks(tree.line, tree.col);
            if (link == BivoLinkDirectionType::TREE_NOT_LINKED) {
                continue;
            }
            const std::int32_t l = tree.line + BivoUtil::GetDeltaFromLink(true, link);
            const std::int32_t c = tree.col + BivoUtil::GetDeltaFromLink(false, link);
            if (IsOutsideBoard(l, c) || squareStates_(l, c) != BivoSquareState::TENT) {
                throw GameError("Tree link without its tent: " + std::to_string(tree.line) + "/" +
                                std::to_string(tree.col));
            }
            // Counts the neighbouring trees that point at this tent. Example: for a tent at 2/3, a
            // tree at 1/3 linked DOWN and one at 2/4 linked LEFT give 2, and the save is rejected.
            std::int32_t linksToTent = 0;
            for (const auto& [dl, dc, towards] :
                 {std::tuple{-1, 0, BivoLinkDirectionType::LINK_DOWN},
                  std::tuple{0, 1, BivoLinkDirectionType::LINK_LEFT},
                  std::tuple{1, 0, BivoLinkDirectionType::LINK_UP},
                  std::tuple{0, -1, BivoLinkDirectionType::LINK_RIGHT}}) {
                linksToTent += GetTreeLink(l + dl, c + dc) == towards ? 1 : 0;
            }
            if (linksToTent > 1) {
                throw GameError("Tent linked to two trees: " + std::to_string(l) + "/" +
                                std::to_string(c));
            }
        }
    } catch (const std::exception& e) {
        // The error ends here and is not passed on, so the caller gets a playable empty board.
        // Both callbacks are optional and tested before use.
        Log::Error(std::string("Error loading save: ") + e.what());
        if (environment_.showToast) {
            environment_.showToast("Error loading save");
        }
        if (environment_.sendErrorCode) {
            environment_.sendErrorCode(FormatComposite("ERROR_LOADING_SAVE_{0}_ {1}",
                                                       static_cast<int>(boardRaw->diffType),
                                                       boardRaw->boardNum));
        }
        // Squares, links and the clock may already be partly written when a check fails, so they
        // are cleared together and no half-loaded match remains.
        ResetBoardState();
        totalMatchSeconds_ = 0.0f;
    }
}

}  // namespace bivo
