/*
 * Builds a rule violation together with the number that identifies it. The key is computed from
 * the kind, the position and the blinking squares, so it is set in the constructor and again
 * whenever AddBlinkSquares extends the list.
 */
#include "model/validation_issue.h"

#include <algorithm>

namespace bivo {

// The list starts with the issue's own position, even when that is -1. Members are initialised in
// declaration order, so issueKey must stay declared after blinkSquares, which it reads.
BivoValidationIssueData::BivoValidationIssueData(BivoValidationIssueType issueTypeParam,
                                                 std::int32_t refLineParam,
                                                 std::int32_t refColParam)
    : issueType(issueTypeParam),
      refLine(refLineParam),
      refCol(refColParam),
      blinkSquares{SquarePos(refLineParam, refColParam)},
      issueKey(BuildKey(issueTypeParam, refLineParam, refColParam, blinkSquares)) {}

void BivoValidationIssueData::AddBlinkSquares(const std::vector<SquarePos>& refSquares) {
    for (const SquarePos& square : refSquares) {
        if (std::find(blinkSquares.begin(), blinkSquares.end(), square) == blinkSquares.end()) {
            blinkSquares.push_back(square);
        }
    }
    std::sort(blinkSquares.begin(), blinkSquares.end());
    issueKey = BuildKey(issueType, refLine, refCol, blinkSquares);
}

std::int64_t BivoValidationIssueData::BuildKey(BivoValidationIssueType infoType,
                                               std::int32_t refLine, std::int32_t refCol,
                                               const std::vector<SquarePos>& blinkSquares) {
    // Unsigned arithmetic wraps by definition, where signed overflow would be undefined.
    const auto u = [](std::int64_t v) { return static_cast<std::uint32_t>(v); };
    std::uint32_t sumLines = 0;
    std::uint32_t sumCols = 0;
    for (const SquarePos& square : blinkSquares) {
        sumLines += u(square.line);
        sumCols += u(square.col);
    }
    const std::uint32_t key = u(static_cast<std::int32_t>(infoType)) + u(refLine) * 32u +
                              u(refCol) * 1024u +
                              u(static_cast<std::int64_t>(blinkSquares.size())) * 32768u +
                              sumLines * 1048576u + sumCols * 1073741824u;
    return static_cast<std::int64_t>(static_cast<std::int32_t>(key));
}

}  // namespace bivo
