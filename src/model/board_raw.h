#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/types.h"

namespace bivo {

// One puzzle board as shipped in a board list: size, trees, tent counts and the answer.
// The scalar fields never change. A record read from a list keeps only its four list texts;
// the arrays are built on first need by GetArraysOrParseIfNeeded (most boards are never opened).
class BivoStaticBoardRaw {
public:
    BivoStaticBoardRaw(BivoDifficultyType diffType, std::int32_t boardNum, std::int32_t lines,
                       std::int32_t cols, std::int32_t numTrees, bool parseArrays,
                       std::string treesText, std::string linesTentsCountText,
                       std::string colsTentsCountText, std::string tentsAnswerText);

    // Reads one board line "diff;num;lines;cols;numTrees;trees;lineCounts;colCounts;answer;;;".
    static std::shared_ptr<BivoStaticBoardRaw> BuildFromTextLine(std::string_view line,
                                                                 bool parseArrays);

    // Builds the arrays if they are not there yet. A play parse (isSolver false) drops the texts
    // and happens once; a solver parse keeps them and parses into fresh arrays on every call.
    BivoStaticBoardRaw& GetArraysOrParseIfNeeded(bool isSolver);

    // The twelve-field board line, written from the stored texts (empty once parsed for play).
    std::string BuildTextLine() const;

    // Checks that the lists fit the board: a grid of 1 to MAX_SIDE lines and columns, one tent
    // count per line and per column, numTrees trees, every tree on a square of the grid, and an
    // answer of as many tents, each on the grid, meeting every count. Without answerRequired an
    // empty answer passes too (a typed board, a test board: the match plays, its hints know
    // nothing). Fails with a GameError that names the first fault. Reads the arrays when they are
    // parsed, else parses the texts into scratch arrays and keeps nothing (the record stays
    // unparsed).
    void CheckListsMatchSize(bool answerRequired) const;

    // The same checks on arrays that do not belong to a record.
    static void CheckListsMatchSize(std::int32_t lines, std::int32_t cols, std::int32_t numTrees,
                                    const std::vector<std::int32_t>& trees,
                                    const std::vector<std::int32_t>& lineCounts,
                                    const std::vector<std::int32_t>& colCounts,
                                    const std::vector<std::int32_t>& answer, bool answerRequired);

    // The most lines and columns a board may have: the largest the game's solver reads (boards
    // are made up to 33 x 33); a list line beyond it is refused like any broken line.
    static constexpr std::int32_t MAX_SIDE = 60;

    bool IsTutorialMatch() const;

    // The answer tree that owns the answer tent at (tentLine, tentCol); the arrays must be parsed.
    SquarePos GetAnswerTreeLinkedToTent(std::int32_t tentLine, std::int32_t tentCol) const;

    // Lines plus columns whose required tent count is 0; the arrays must be parsed.
    std::int32_t GetCountOfZeroLinesOrCols() const;

    bool HasArrays() const { return treesIndexes.has_value(); }
    bool HasTexts() const { return stringTreesIndexes.has_value(); }

    const BivoDifficultyType diffType;
    const std::int32_t boardNum;
    const std::int32_t keyInt;
    const std::int32_t lines;
    const std::int32_t cols;
    const std::int32_t numTrees;

    // Absent until parsed. Set only by GetArraysOrParseIfNeeded; everyone else reads them.
    std::optional<std::vector<std::int32_t>> treesIndexes;
    std::optional<std::vector<std::int32_t>> linesTentsCount;
    std::optional<std::vector<std::int32_t>> colsTentsCount;
    std::optional<std::vector<std::int32_t>> tentsAnswerIndexes;

private:
    void RequireArrays() const;

    std::optional<std::string> stringTreesIndexes;
    std::optional<std::string> stringLinesTentsCount;
    std::optional<std::string> stringColsTentsCount;
    std::optional<std::string> stringTentsIndexes;
};

}  // namespace bivo
