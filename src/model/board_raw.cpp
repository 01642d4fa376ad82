/*
 * Holds one board as read from a text line and checks that its lists agree with each other. The
 * four lists arrive as texts and are turned into arrays on request, after which the texts are
 * normally dropped; the presence of the texts therefore tells whether parsing is still due. The
 * size check works on either form, while the lookups at the end need the arrays. Squares are
 * numbered line by line from 0, so index / cols is the line and index % cols the column.
 */
#include "model/board_raw.h"

#include <algorithm>

#include "model/text_fields.h"
#include "model/util.h"
#include "platform/core/format.h"
#include "platform/core/game_error.h"

namespace bivo {

namespace {

// Shared by the parser and both forms of the size check, so a wrong tree count reads the same
// wherever it is found.
const std::string TREE_COUNT_ERROR =
    "ERROR parsing static board: numTrees doesnt match trees len: ";

std::string SizeError(std::int32_t lines, std::int32_t cols) {
    return "Static board size invalid: " + std::to_string(lines) + " x " + std::to_string(cols);
}

}  // namespace

// With parseArrays the lists are parsed at once and the texts dropped, so a wrong tree count
// already throws out of the constructor. Without it the texts stay until GetArraysOrParseIfNeeded
// is called.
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

// Reads fields separated by semicolons: difficulty, board number, lines, columns, tree count, then
// the lists of trees, line counts, column counts and answer tents. Nine fields are required and
// further ones are ignored. The sizes are not compared with the lists here; that is left to
// CheckListsMatchSize.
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

// Does nothing once the texts are gone, so repeated calls are cheap. With isSolver true the texts
// stay beside the arrays: BuildTextLine can still write the lists, but each later call parses them
// again until one with false drops them.
BivoStaticBoardRaw& BivoStaticBoardRaw::GetArraysOrParseIfNeeded(bool isSolver) {
    if (!stringTreesIndexes.has_value()) {
        return *this;
    }
    // Only the number of trees is compared at this point. The lengths of the other lists and the
    // range of the indexes are the concern of CheckListsMatchSize.
    const std::size_t treeEntries = CountListEntries(*stringTreesIndexes);
    if (static_cast<std::int64_t>(treeEntries) != numTrees) {
        throw GameError(TREE_COUNT_ERROR + std::to_string(treeEntries));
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
    // The texts go only after all four arrays are set, so the record holds its lists in at least
    // one form at any time.
    if (!isSolver) {
        stringTreesIndexes.reset();
        stringLinesTentsCount.reset();
        stringColsTentsCount.reset();
        stringTentsIndexes.reset();
    }
    return *this;
}

// Writes the fields in the order BuildFromTextLine reads them. The lists come from the texts
// alone, so they are written empty after a parse that dropped the texts; call this before such a
// parse, or parse with isSolver true.
std::string BivoStaticBoardRaw::BuildTextLine() const {
    return FormatComposite("{0};{1};{2};{3};{4};{5};{6};{7};{8};;;",
                           BivoDifficultyTypeMethods::GetDiffNumFromType(diffType), boardNum, lines,
                           cols, numTrees, stringTreesIndexes.value_or(""),
                           stringLinesTentsCount.value_or(""), stringColsTentsCount.value_or(""),
                           stringTentsIndexes.value_or(""));
}

// With answerRequired false a board may have no answer at all, but an answer that is there must
// still be complete and match the counts. The first mismatch throws a GameError.
void BivoStaticBoardRaw::CheckListsMatchSize(bool answerRequired) const {
    if (HasArrays()) {
        CheckListsMatchSize(lines, cols, numTrees, *treesIndexes, *linesTentsCount, *colsTentsCount,
                            *tentsAnswerIndexes, answerRequired);
        return;
    }
    // The same checks as on arrays, in the same order, walking the texts without building lists
    // (every board of every list is checked at start-up).
    if (lines <= 0 || cols <= 0 || lines > MAX_SIDE || cols > MAX_SIDE) {
        throw GameError(SizeError(lines, cols));
    }
    // The texts can be read here without a test, because they are dropped only once the arrays
    // exist, and that case has returned above.
    const std::size_t treeEntries = CountListEntries(*stringTreesIndexes);
    const std::size_t lineEntries = CountListEntries(*stringLinesTentsCount);
    const std::size_t colEntries = CountListEntries(*stringColsTentsCount);
    const std::size_t answerEntries = CountListEntries(*stringTentsIndexes);
    if (static_cast<std::int64_t>(treeEntries) != numTrees) {
        throw GameError(TREE_COUNT_ERROR + std::to_string(treeEntries));
    }
    if (static_cast<std::int64_t>(lineEntries) != lines) {
        throw GameError(
            FormatComposite("Board has {0} line counts for {1} lines", lineEntries, lines));
    }
    if (static_cast<std::int64_t>(colEntries) != cols) {
        throw GameError(
            FormatComposite("Board has {0} column counts for {1} columns", colEntries, cols));
    }
    // For 8 trees an answer of 8 tents passes, one of 7 fails in either mode, and one of 0 passes
    // only if no answer is required.
    if (answerEntries != treeEntries && (answerRequired || answerEntries > 0)) {
        throw GameError(FormatComposite("Board has {0} answer tents for {1} trees", answerEntries,
                                        treeEntries));
    }
    const std::int64_t squares = static_cast<std::int64_t>(lines) * cols;
    // On a board of 5 lines and 6 columns the valid indexes are 0 ... 29.
    const auto onBoard = [squares](std::int32_t index) {
        if (index < 0 || index >= squares) {
            throw GameError("Static board square index outside the board: " +
                            std::to_string(index));
        }
    };
    ForEachListEntry(*stringTreesIndexes, onBoard);
    // Tents of the answer per line, then per column, in one scratch list kept between calls.
    thread_local std::vector<std::int32_t> placed;
    placed.assign(static_cast<std::size_t>(lines) + static_cast<std::size_t>(cols), 0);
    ForEachListEntry(*stringTentsIndexes, [&](std::int32_t index) {
        // Has to come before the counting, since an index off the board would write outside the
        // list.
        onBoard(index);
        ++placed[static_cast<std::size_t>(index / cols)];
        ++placed[static_cast<std::size_t>(lines) + static_cast<std::size_t>(index % cols)];
    });
    if (answerEntries == 0 && !answerRequired) {
        // Only the numbers of the counts are left to read.
        ForEachListEntry(*stringLinesTentsCount, [](std::int32_t) {});
        ForEachListEntry(*stringColsTentsCount, [](std::int32_t) {});
        return;
    }
    std::size_t i = 0;
    // Makes the callback that compares one list of counts with its part of placed. The position is
    // shared by reference and moves on with each entry, whereas what and first are copied because
    // they end when this outer lambda returns. The entry counts checked above keep the position
    // within its part.
    const auto compare = [&](const char* what, std::size_t first) {
        return [&, what, first](std::int32_t required) {
            const std::int32_t count = placed[first + i];
            if (count != required) {
                throw GameError(
                    FormatComposite("Board answer has {0} tents in {1} {2}, its count is {3}",
                                    count, what, i, required));
            }
            ++i;
        };
    };
    ForEachListEntry(*stringLinesTentsCount, compare("line", 0));
    // The column pass continues from the shared position, so without this reset it would start at
    // the number of lines and read the wrong entries.
    i = 0;
    ForEachListEntry(*stringColsTentsCount, compare("column", static_cast<std::size_t>(lines)));
}

// The form for lists that are already parsed. It repeats the rules, order and messages of the text
// walk above, so a change to one belongs in the other too; otherwise a board could pass in one
// form and fail in the other.
void BivoStaticBoardRaw::CheckListsMatchSize(std::int32_t lines, std::int32_t cols,
                                             std::int32_t numTrees,
                                             const std::vector<std::int32_t>& trees,
                                             const std::vector<std::int32_t>& lineCounts,
                                             const std::vector<std::int32_t>& colCounts,
                                             const std::vector<std::int32_t>& answer,
                                             bool answerRequired) {
    if (lines <= 0 || cols <= 0 || lines > MAX_SIDE || cols > MAX_SIDE) {
        throw GameError(SizeError(lines, cols));
    }
    if (static_cast<std::int64_t>(trees.size()) != numTrees) {
        throw GameError(TREE_COUNT_ERROR + std::to_string(trees.size()));
    }
    if (static_cast<std::int64_t>(lineCounts.size()) != lines) {
        throw GameError(
            FormatComposite("Board has {0} line counts for {1} lines", lineCounts.size(), lines));
    }
    if (static_cast<std::int64_t>(colCounts.size()) != cols) {
        throw GameError(
            FormatComposite("Board has {0} column counts for {1} columns", colCounts.size(), cols));
    }
    if (answer.size() != trees.size() && (answerRequired || !answer.empty())) {
        throw GameError(FormatComposite("Board has {0} answer tents for {1} trees", answer.size(),
                                        trees.size()));
    }
    const std::int64_t squares = static_cast<std::int64_t>(lines) * cols;
    // Both lists are checked before any tent is counted, because the answer indexes are used below
    // to address the counts per line and per column.
    for (const auto* list : {&trees, &answer}) {
        for (const std::int32_t index : *list) {
            if (index < 0 || index >= squares) {
                throw GameError("Static board square index outside the board: " +
                                std::to_string(index));
            }
        }
    }
    if (answer.empty() && !answerRequired) {
        return;
    }
    std::vector<std::int32_t> tentsOfLine(static_cast<std::size_t>(lines), 0);
    std::vector<std::int32_t> tentsOfCol(static_cast<std::size_t>(cols), 0);
    for (const std::int32_t index : answer) {
        ++tentsOfLine[static_cast<std::size_t>(index / cols)];
        ++tentsOfCol[static_cast<std::size_t>(index % cols)];
    }
    // Both lists have the same length here: the sizes were compared with lines and cols above, so
    // required[i] exists for each i.
    const auto checkCounts = [](const std::vector<std::int32_t>& placed,
                                const std::vector<std::int32_t>& required, const char* what) {
        for (std::size_t i = 0; i < placed.size(); ++i) {
            if (placed[i] != required[i]) {
                throw GameError(
                    FormatComposite("Board answer has {0} tents in {1} {2}, its count is {3}",
                                    placed[i], what, i, required[i]));
            }
        }
    };
    checkCounts(tentsOfLine, lineCounts, "line");
    checkCounts(tentsOfCol, colCounts, "column");
}

bool BivoStaticBoardRaw::IsTutorialMatch() const {
    return BivoUtil::IsTutorialMatch(diffType, boardNum);
}

// Stops a lookup with a GameError that names the board key, where reading the empty optional would
// be undefined behaviour.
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
    // Parsing does not compare the two lengths, so a tent may have no tree at its position; that
    // counts as not found. The test of cols comes before the divisions below.
    if (found == answer.end() || i >= trees.size() || cols <= 0) {
        throw GameError(FormatComposite("ERROR no tent at location: {0} / {1}", tentLine, tentCol));
    }
    return SquarePos(trees[i] / cols, trees[i] % cols);
}

// Lines and columns are added together: line counts 0, 2, 1 and column counts 1, 0, 2, 0 give 1 +
// 2 = 3.
std::int32_t BivoStaticBoardRaw::GetCountOfZeroLinesOrCols() const {
    RequireArrays();
    const auto zero = [](std::int32_t v) { return v == 0; };
    return static_cast<std::int32_t>(
        std::count_if(linesTentsCount->begin(), linesTentsCount->end(), zero) +
        std::count_if(colsTentsCount->begin(), colsTentsCount->end(), zero));
}

}  // namespace bivo
