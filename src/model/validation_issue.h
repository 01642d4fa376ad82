#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/types.h"

namespace bivo {

enum class BivoValidationIssueType : std::int32_t {
    TREE_WITH_TWO_TENTS = 0,
    TREE_WITH_ZERO_TENTS = 1,
    TENT_HAS_NO_ADJACENT_TREE = 2,
    TENT_HAS_NO_UNLINKED_ADJACENT_TREE = 3,
    TENT_ADJACENT_TO_ANOTHER_TENT = 4,
    TENTS_WRONG_NUMBER_ON_LINE = 5,
    TENTS_WRONG_NUMBER_ON_COL = 6,
    TENTS_OVERALL_LESS_THAN_TREES = 7,
    TENTS_OVERALL_MORE_THAN_TREES = 8,
    TREE_HAS_NO_UNLINKED_ADJACENT_TENT = 9,
    // Every count met and every tent and tree beside the other, yet the tents cannot be paired
    // one to one with the trees: this tree is one left over (two trees share their only tent).
    TREE_WITHOUT_OWN_TENT = 10
};

// The balloon a square view may show.
enum class BivoSquareErrorBalloonType : std::int32_t {
    TENT_WITHOUT_TREE = 0,
    TREE_WITHOUT_TENT = 1,
    ADJACENT_TENTS = 2,
    TREE_WITHOUT_OWN_TENT = 3
};

class BivoValidationIssueTypeMethods {
public:
    static constexpr std::array<std::string_view, 11> enumNames = {
        "TREE_WITH_TWO_TENTS",           "TREE_WITH_ZERO_TENTS",
        "TENT_HAS_NO_ADJACENT_TREE",     "TENT_HAS_NO_UNLINKED_ADJACENT_TREE",
        "TENT_ADJACENT_TO_ANOTHER_TENT", "TENTS_WRONG_NUMBER_ON_LINE",
        "TENTS_WRONG_NUMBER_ON_COL",     "TENTS_OVERALL_LESS_THAN_TREES",
        "TENTS_OVERALL_MORE_THAN_TREES", "TREE_HAS_NO_UNLINKED_ADJACENT_TENT",
        "TREE_WITHOUT_OWN_TENT"};

    static std::string GetStringOfType(BivoValidationIssueType type) {
        return BivoEnumNameTable<BivoValidationIssueType, 11>::GetStringOfType(type, enumNames);
    }
    static BivoValidationIssueType GetTypeFromString(std::string_view text) {
        return BivoEnumNameTable<BivoValidationIssueType, 11>::GetTypeFromString(text, enumNames);
    }
};

class BivoSquareErrorBalloonTypeMethods {
public:
    static constexpr std::array<std::string_view, 4> enumNames = {
        "TENT_WITHOUT_TREE", "TREE_WITHOUT_TENT", "ADJACENT_TENTS", "TREE_WITHOUT_OWN_TENT"};

    static std::string GetStringOfType(BivoSquareErrorBalloonType type) {
        return BivoEnumNameTable<BivoSquareErrorBalloonType, 4>::GetStringOfType(type, enumNames);
    }
    static BivoSquareErrorBalloonType GetTypeFromString(std::string_view text) {
        return BivoEnumNameTable<BivoSquareErrorBalloonType, 4>::GetTypeFromString(text, enumNames);
    }
};

// One rule violation: its kind, its position (-1 where it has none), the squares that blink when
// it is shown (kept sorted by line, then column) and its identity key.
class BivoValidationIssueData {
public:
    BivoValidationIssueData(BivoValidationIssueType issueTypeParam, std::int32_t refLineParam,
                            std::int32_t refColParam);

    // Appends each square not yet in the list, sorts the list and recomputes the key.
    void AddBlinkSquares(const std::vector<SquarePos>& refSquares);

    // type + line*32 + col*1024 + n*32768 + sumLines*1048576 + sumCols*1073741824, wrapping in
    // 32 bits, then widened with its sign.
    static std::int64_t BuildKey(BivoValidationIssueType infoType, std::int32_t refLine,
                                 std::int32_t refCol, const std::vector<SquarePos>& blinkSquares);

    const std::vector<SquarePos>& GetBlinkSquares() const { return blinkSquares; }
    std::int64_t GetIssueKey() const { return issueKey; }

    const BivoValidationIssueType issueType;
    const std::int32_t refLine;
    const std::int32_t refCol;

private:
    std::vector<SquarePos> blinkSquares;
    std::int64_t issueKey;
};

}  // namespace bivo
