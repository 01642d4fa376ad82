/*
 * Compares the player's squares and tree links with the stored answer and picks one row or column
 * for a hint to open. BuildNewHint tries three candidate lists in turn: lines holding a mistake,
 * unfinished lines that contain tents, then unfinished lines of any kind. The first list that is
 * not empty supplies the hint, so a mistake always wins over missing squares. The row and column
 * checks share helpers that take an isLine flag, and the board itself is only read here.
 */
#include "model/current_match.h"
#include "model/util.h"
#include "platform/core/format.h"
#include "platform/core/log.h"

namespace bivo {

// Easy boards cost a flat 1 coin; on the others the longer side sets the price, so an 8 by 10
// board costs 10.
std::int32_t BivoCurrentMatch::GetHintPriceInCoins() const {
    if (boardRaw->diffType == BivoDifficultyType::EASY) {
        return 1;
    }
    return std::max(numLines, numCols);
}

// With isLine true, n is a row and the loop walks its columns; otherwise n is a column and the
// loop walks its rows. An UNKNOWN square is never wrong, only unfinished. The caller must pass an
// n inside the board, as no range check happens here.
bool BivoCurrentMatch::HasWrongSquareOnLineOrCol(bool isLine, std::int32_t n) const {
    const std::int32_t length = isLine ? numCols : numLines;
    for (std::int32_t i = 0; i < length; ++i) {
        const std::int32_t line = isLine ? n : i;
        const std::int32_t col = isLine ? i : n;
        if (treesMatrix(line, col)) {
            continue;
        }
        const BivoSquareState state = squareStates_(line, col);
        const bool answerTent = answerTentMatrix_(line, col);
        if ((state == BivoSquareState::GRASS && answerTent) ||
            (state == BivoSquareState::TENT && !answerTent)) {
            return true;
        }
    }
    return false;
}

// Walks the tents of the answer, not those the player placed, so a wrong link is reported on the
// line of the tent the tree should have had. A tree without a link is skipped.
bool BivoCurrentMatch::HasTentWithWrongLinkOnLineOrCol(bool isLine, std::int32_t n) const {
    const std::int32_t length = isLine ? numCols : numLines;
    for (std::int32_t i = 0; i < length; ++i) {
        const std::int32_t line = isLine ? n : i;
        const std::int32_t col = isLine ? i : n;
        const std::int32_t treeIndex = answerTreeOfTent_(line, col);
        if (!answerTentMatrix_(line, col) || treeIndex < 0) {
            continue;
        }
        // The stored index counts board cells row by row: with 8 columns, index 19 is the tree at
        // 2/3.
        const std::int32_t treeLine = treeIndex / numCols;
        const std::int32_t treeCol = treeIndex % numCols;
        const BivoLinkDirectionType existing = GetTreeLink(treeLine, treeCol);
        if (existing == BivoLinkDirectionType::TREE_NOT_LINKED ||
            existing == BivoLinkDirectionType::INVALID_POS ||
            existing == BivoLinkDirectionType::INVALID_NOT_TREE) {
            continue;
        }
        const BivoLinkDirectionType answer =
            BivoUtil::GetLinkDirection(treeLine, treeCol, line, col);
        if (existing != answer) {
            Log::Info(FormatComposite("Has wrong link - Tent: {0}/{1}  Existing[{2}]  Answer[{3}]",
                                      line, col,
                                      BivoLinkDirectionTypeMethods::GetStringOfType(existing),
                                      BivoLinkDirectionTypeMethods::GetStringOfType(answer)));
            return true;
        }
    }
    return false;
}

bool BivoCurrentMatch::HasUnknownSquareOnLineOrCol(bool isLine, std::int32_t n) const {
    return GetUnknownSquaresOfLineOrCol(isLine, n) > 0;
}

bool BivoCurrentMatch::HintAssistHasWrongSquareOnLine(std::int32_t line) const {
    return HasWrongSquareOnLineOrCol(true, line);
}
bool BivoCurrentMatch::HintAssistHasWrongSquareOnCol(std::int32_t col) const {
    return HasWrongSquareOnLineOrCol(false, col);
}
bool BivoCurrentMatch::HintAssistHasTentWithWrongLinkOnLine(std::int32_t line) const {
    return HasTentWithWrongLinkOnLineOrCol(true, line);
}
bool BivoCurrentMatch::HintAssistHasTentWithWrongLinkOnCol(std::int32_t col) const {
    return HasTentWithWrongLinkOnLineOrCol(false, col);
}
bool BivoCurrentMatch::HintAssistHasUnknownSquareOnLine(std::int32_t line) const {
    return HasUnknownSquareOnLineOrCol(true, line);
}
bool BivoCurrentMatch::HintAssistHasUnknownSquareOnCol(std::int32_t col) const {
    return HasUnknownSquareOnLineOrCol(false, col);
}
bool BivoCurrentMatch::HintAssistIsZeroTentsLine(std::int32_t line) const {
    return GetTotalTentsOfLineOrCol(true, line) == 0;
}
bool BivoCurrentMatch::HintAssistIsZeroTentsCol(std::int32_t col) const {
    return GetTotalTentsOfLineOrCol(false, col) == 0;
}

// A line with both a wrong square and a wrong link still gives a single candidate. Rows are added
// before columns, which decides the first entry that BuildNewHint takes when it has no random
// source.
std::vector<BivoHintData> BivoCurrentMatch::BuildNewHintWrongLineOrCol() const {
    std::vector<BivoHintData> candidates;
    for (std::int32_t line = 0; line < numLines; ++line) {
        if (HintAssistHasWrongSquareOnLine(line) || HintAssistHasTentWithWrongLinkOnLine(line)) {
            candidates.push_back({BivoHintType::HINT_OPEN_HORIZ_BLOCK, line});
        }
    }
    for (std::int32_t col = 0; col < numCols; ++col) {
        if (HintAssistHasWrongSquareOnCol(col) || HintAssistHasTentWithWrongLinkOnCol(col)) {
            candidates.push_back({BivoHintType::HINT_OPEN_VERT_BLOCK, col});
        }
    }
    return candidates;
}

// With considerEmptyLines false, lines whose tent total is zero are left out, so hints go first to
// lines that have tents.
std::vector<BivoHintData> BivoCurrentMatch::BuildNewHintPartiallyEmptyLineOrCol(
    bool considerEmptyLines) const {
    std::vector<BivoHintData> candidates;
    for (std::int32_t line = 0; line < numLines; ++line) {
        if (HintAssistHasUnknownSquareOnLine(line) &&
            (considerEmptyLines || !HintAssistIsZeroTentsLine(line))) {
            candidates.push_back({BivoHintType::HINT_OPEN_HORIZ_BLOCK, line});
        }
    }
    for (std::int32_t col = 0; col < numCols; ++col) {
        if (HintAssistHasUnknownSquareOnCol(col) &&
            (considerEmptyLines || !HintAssistIsZeroTentsCol(col))) {
            candidates.push_back({BivoHintType::HINT_OPEN_VERT_BLOCK, col});
        }
    }
    return candidates;
}

std::optional<BivoHintData> BivoCurrentMatch::BuildNewHint() {
    // Needs a non-empty list, since front() and the clamp below have no meaning without an entry;
    // each call below tests that first.
    const auto pick = [this](const std::vector<BivoHintData>& candidates) {
        if (candidates.size() == 1 || !environment_.random) {
            return candidates.front();
        }
        const std::int32_t count = static_cast<std::int32_t>(candidates.size());
        const std::int32_t chosen = environment_.random->Range(0, count);
        // The clamp keeps the index valid whatever Range returns: with 3 candidates, a 3 becomes
        // 2.
        return candidates[static_cast<std::size_t>(std::clamp(chosen, 0, count - 1))];
    };
    if (auto wrong = BuildNewHintWrongLineOrCol(); !wrong.empty()) {
        return pick(wrong);
    }
    if (auto partial = BuildNewHintPartiallyEmptyLineOrCol(false); !partial.empty()) {
        return pick(partial);
    }
    // Reached when no line with tents has an unknown square left, so the candidates here are
    // zero-tent lines.
    if (auto any = BuildNewHintPartiallyEmptyLineOrCol(true); !any.empty()) {
        Log::Info("Hint C");
        return pick(any);
    }
    if (environment_.sendAnalyticsEvent) {
        environment_.sendAnalyticsEvent("BUG_FAILED_TO_CREATE_HINT");
    }
    return std::nullopt;
}

}  // namespace bivo
