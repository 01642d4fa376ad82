#include "model/board_raw.h"

#include <algorithm>

#include "model/text_fields.h"
#include "model/util.h"
#include "platform/core/format.h"
#include "platform/core/game_error.h"

namespace bivo {

BivoStaticBoardRaw::BivoStaticBoardRaw(BivoDifficultyType diffTypeIn, std::int32_t boardNumIn,
                                       std::int32_t linesIn, std::int32_t colsIn,
                                       std::int32_t numTreesIn, bool parseArrays,
                                       std::string treesText, std::string linesTentsCountText,
                                       std::string colsTentsCountText, std::string tentsAnswerText)
    : diffType(diffTypeIn),
      boardNum(boardNumIn),
      keyInt(BivoUtil::CalculateBoardKey(diffTypeIn, boardNumIn)),
      lines(linesIn),
      cols(colsIn),
      numTrees(numTreesIn),
      stringTreesIndexes(std::move(treesText)),
      stringLinesTentsCount(std::move(linesTentsCountText)),
      stringColsTentsCount(std::move(colsTentsCountText)),
      stringTentsIndexes(std::move(tentsAnswerText)) {
    if (parseArrays) {
        GetArraysOrParseIfNeeded(false);
    }
}

std::shared_ptr<BivoStaticBoardRaw> BivoStaticBoardRaw::BuildFromTextLine(std::string_view line,
                                                                          bool parseArrays) {
    if (line.size() <= 20) {
        throw GameError(
            FormatComposite("Static Board string - string too small! Len[{0}]", line.size()));
    }
    const auto fields = SplitFields(line, ';');
    if (fields.size() <= 8) {
        throw GameError(
            FormatComposite("Static Board string - not enough fields!! Len[{0}]", fields.size()));
    }
    const BivoDifficultyType diff =
        BivoDifficultyTypeMethods::GetTypeFromDiffNum(ParseInt32(fields[0]));
    const std::int32_t boardNum = ParseInt32(fields[1]);
    const std::int32_t lines = ParseInt32(fields[2]);
    const std::int32_t cols = ParseInt32(fields[3]);
    const std::int32_t numTrees = ParseInt32(fields[4]);
    return std::make_shared<BivoStaticBoardRaw>(diff, boardNum, lines, cols, numTrees, parseArrays,
                                                std::string(fields[5]), std::string(fields[6]),
                                                std::string(fields[7]), std::string(fields[8]));
}

BivoStaticBoardRaw& BivoStaticBoardRaw::GetArraysOrParseIfNeeded(bool isSolver) {
    if (!stringTreesIndexes.has_value()) {
        return *this;
    }
    const std::size_t treeEntries = CountListEntries(*stringTreesIndexes);
    if (static_cast<std::int64_t>(treeEntries) != numTrees) {
        throw GameError("ERROR parsing static board: numTrees doesnt match trees len: " +
                        std::to_string(treeEntries));
    }
    // Parse into locals first so that a broken entry leaves the record as it was.
    auto trees = ParseIntList(*stringTreesIndexes);
    auto lineCounts = ParseIntList(*stringLinesTentsCount);
    auto colCounts = ParseIntList(*stringColsTentsCount);
    auto answer = ParseIntList(*stringTentsIndexes);
    treesIndexes = std::move(trees);
    linesTentsCount = std::move(lineCounts);
    colsTentsCount = std::move(colCounts);
    tentsAnswerIndexes = std::move(answer);
    if (!isSolver) {
        stringTreesIndexes.reset();
        stringLinesTentsCount.reset();
        stringColsTentsCount.reset();
        stringTentsIndexes.reset();
    }
    return *this;
}

std::string BivoStaticBoardRaw::BuildTextLine() const {
    return FormatComposite("{0};{1};{2};{3};{4};{5};{6};{7};{8};;;",
                           BivoDifficultyTypeMethods::GetDiffNumFromType(diffType), boardNum, lines,
                           cols, numTrees, stringTreesIndexes.value_or(""),
                           stringLinesTentsCount.value_or(""), stringColsTentsCount.value_or(""),
                           stringTentsIndexes.value_or(""));
}

bool BivoStaticBoardRaw::IsTutorialMatch() const {
    return BivoUtil::IsTutorialMatch(diffType, boardNum);
}

void BivoStaticBoardRaw::RequireArrays() const {
    if (!treesIndexes.has_value()) {
        throw GameError("Static board arrays not parsed: " + std::to_string(keyInt));
    }
}

SquarePos BivoStaticBoardRaw::GetAnswerTreeLinkedToTent(std::int32_t tentLine,
                                                        std::int32_t tentCol) const {
    RequireArrays();
    const std::int64_t index = static_cast<std::int64_t>(tentLine) * cols + tentCol;
    const auto& answer = *tentsAnswerIndexes;
    const auto& trees = *treesIndexes;
    const auto found = std::find(answer.begin(), answer.end(), index);
    const auto i = static_cast<std::size_t>(found - answer.begin());
    if (found == answer.end() || i >= trees.size() || cols <= 0) {
        throw GameError(FormatComposite("ERROR no tent at location: {0} / {1}", tentLine, tentCol));
    }
    return SquarePos(trees[i] / cols, trees[i] % cols);
}

std::int32_t BivoStaticBoardRaw::GetCountOfZeroLinesOrCols() const {
    RequireArrays();
    const auto zero = [](std::int32_t v) { return v == 0; };
    return static_cast<std::int32_t>(
        std::count_if(linesTentsCount->begin(), linesTentsCount->end(), zero) +
        std::count_if(colsTentsCount->begin(), colsTentsCount->end(), zero));
}

}  // namespace bivo
