#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/types.h"

namespace bivo {

// The reasons a next step can give, simplest first: the order in which they are looked for.
enum class BivoDeductionRuleType : std::int32_t {
    // A mark disagrees with the answer: first its row is named, then (asked again) the square.
    WRONG_MARK_ROW = 0,
    WRONG_MARK_SQUARE = 1,
    // The undecided squares around a tent are grass: tents never touch.
    GRASS_AROUND_TENT = 2,
    // A row or column that holds all its tents: its undecided squares are grass.
    LINE_HAS_ALL_TENTS = 3,
    // A square with no tree beside it that still needs a tent is grass.
    NO_TREE_NEEDS_IT = 4,
    // A row or column whose free runs can hold exactly the tents it still needs: every run of odd
    // length is filled as tightly as it goes, a tent on every other square from its ends.
    RUNS_HOLD_EXACTLY = 5,
    // The same count, but for the runs of even length: each holds one tent per pair either way,
    // and every way touches the squares beside the run in the next rows (or columns).
    PAIRS_TOUCH_SIDES = 6,
    // A tree with only one square left for its tent gets its tent there.
    TREE_HAS_ONE_PLACE = 7,
    // A tent here would be the only place left for two trees.
    WOULD_TAKE_TWO_TREES = 8,
    // A tent here would leave a tree diagonal to it without a place for its tent.
    WOULD_BLOCK_DIAGONAL_TREE = 9,
    // A tent here would take away the squares the next row (or column) needs for its tents.
    WOULD_STARVE_NEXT_LINE = 10
};

class BivoDeductionRuleTypeMethods {
public:
    static constexpr std::size_t COUNT = 11;
    static constexpr std::array<BivoDeductionRuleType, COUNT> enumTypesArray = {
        BivoDeductionRuleType::WRONG_MARK_ROW,
        BivoDeductionRuleType::WRONG_MARK_SQUARE,
        BivoDeductionRuleType::GRASS_AROUND_TENT,
        BivoDeductionRuleType::LINE_HAS_ALL_TENTS,
        BivoDeductionRuleType::NO_TREE_NEEDS_IT,
        BivoDeductionRuleType::RUNS_HOLD_EXACTLY,
        BivoDeductionRuleType::PAIRS_TOUCH_SIDES,
        BivoDeductionRuleType::TREE_HAS_ONE_PLACE,
        BivoDeductionRuleType::WOULD_TAKE_TWO_TREES,
        BivoDeductionRuleType::WOULD_BLOCK_DIAGONAL_TREE,
        BivoDeductionRuleType::WOULD_STARVE_NEXT_LINE};
    static constexpr std::array<std::string_view, COUNT> enumNames = {
        "WRONG_MARK_ROW",        "WRONG_MARK_SQUARE",
        "GRASS_AROUND_TENT",     "LINE_HAS_ALL_TENTS",
        "NO_TREE_NEEDS_IT",      "RUNS_HOLD_EXACTLY",
        "PAIRS_TOUCH_SIDES",     "TREE_HAS_ONE_PLACE",
        "WOULD_TAKE_TWO_TREES",  "WOULD_BLOCK_DIAGONAL_TREE",
        "WOULD_STARVE_NEXT_LINE"};

    static std::string GetStringOfType(BivoDeductionRuleType type) {
        return BivoEnumNameTable<BivoDeductionRuleType, COUNT>::GetStringOfType(type, enumNames);
    }
    static BivoDeductionRuleType GetTypeFromString(std::string_view text) {
        return BivoEnumNameTable<BivoDeductionRuleType, COUNT>::GetTypeFromString(text, enumNames);
    }
};

// A square the step decides, and what it becomes (UNKNOWN only when a wrong mark is taken back).
struct BivoDecidedSquare {
    SquarePos square;
    BivoSquareState state = BivoSquareState::UNKNOWN;

    friend bool operator==(const BivoDecidedSquare&, const BivoDecidedSquare&) = default;
};

// A row or column whose count proves the step, with the figures the explanation names.
struct BivoDeductionLineCount {
    bool isLine = true;  // a row; false: a column
    std::int32_t index = 0;
    std::int32_t tentsNeeded = 0;  // its header
    std::int32_t tentsPlaced = 0;  // tents on it now
    // The most tents its free squares can still hold (for WOULD_STARVE_NEXT_LINE: once the
    // squares beside the tested one are taken away), and how many separate runs they form.
    std::int32_t room = 0;
    std::int32_t freeRuns = 0;

    std::int32_t TentsMissing() const { return tentsNeeded - tentsPlaced; }

    friend bool operator==(const BivoDeductionLineCount&, const BivoDeductionLineCount&) = default;
};

// One step of reasoning from the player's marking: the rule, the squares it decides and what
// proves it (squares to look at, rows and columns whose counts matter).
struct BivoDeductionData {
    BivoDeductionRuleType rule = BivoDeductionRuleType::GRASS_AROUND_TENT;
    std::vector<BivoDecidedSquare> decided;
    std::vector<SquarePos> premiseSquares;
    std::vector<BivoDeductionLineCount> premiseLines;
    // TREE_HAS_ONE_PLACE: the tree whose tent is decided (a link the screen may draw).
    std::optional<SquarePos> tentOwnerTree;
};

}  // namespace bivo
