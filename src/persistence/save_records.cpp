/*
 * Converts boards in progress and solved boards between records and semicolon-separated save
 * lines. Reading goes through ReadSaveLine, which splits the line, checks the difficulty and board
 * number and lets the record's own function read the rest; a bad line yields no record instead of
 * an exception. Writing happens in the constructors, which derive the board key and build the
 * finished line once, so a record and its text cannot drift apart.
 */
#include "persistence/save_records.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "model/text_fields.h"
#include "model/util.h"
#include "platform/core/format.h"
#include "platform/core/log.h"

namespace bivo {
namespace {

// Lines up to this length, blank ones included, are dropped without a log entry. The shortest real
// line, such as "1;1;5;;;", has 8 characters.
constexpr std::size_t MIN_SAVE_LINE_LENGTH = 5;

// The fields of a save line, or none (with the log line) when it is too short to be one.
std::optional<std::vector<std::string_view>> SplitSaveLine(
    const std::optional<std::string_view>& textLine, std::size_t minFields) {
    if (!textLine || textLine->size() <= MIN_SAVE_LINE_LENGTH) {
        return std::nullopt;
    }
    // The fields are views, not copies, so the line's text must outlive them; the records copy
    // what they keep into strings of their own.
    std::vector<std::string_view> fields = SplitFields(*textLine, ';');
    if (fields.size() < minFields) {
        Log::Warning(FormatComposite("Num fields wrong?! {0}", fields.size()));
        return std::nullopt;
    }
    return fields;
}

// Board numbers run from 1 and stay below 100000, so that keys of two difficulties never meet.
std::int32_t ParseBoardNum(std::string_view text) {
    const std::int32_t boardNum = ParseInt32(text);
    // The exception is caught in ReadSaveLine: 0 or 100000 skips that one line, while 1 and 99999
    // pass.
    if (boardNum < 1 || boardNum >= 100000) {
        throw std::out_of_range("Board number out of range: " + std::to_string(boardNum));
    }
    return boardNum;
}

// Both parts are escaped because a damaged file can hold arbitrary bytes, and the error text may
// repeat them.
void LogSkippedLine(std::string_view line, const std::exception& e) {
    Log::Warning("Save line skipped: [" + Log::Escape(line) + "] " + Log::Escape(e.what()));
}

// The record a save line makes, or none (with one log line) when the line is too short or a
// field does not read. The difficulty and the board number are read first, in this order;
// build(fields, difficulty, boardNum) reads the rest and throws on a bad field.
template <typename Record, typename Build>
std::optional<Record> ReadSaveLine(const std::optional<std::string_view>& textLine,
                                   std::size_t minFields, Build build) {
    const auto fields = SplitSaveLine(textLine, minFields);
    if (!fields) {
        return std::nullopt;
    }
    try {
        const std::vector<std::string_view>& f = *fields;
        // When both the difficulty and the board number are bad, the difficulty's error is the one
        // logged.
        const BivoDifficultyType diff =
            BivoDifficultyTypeMethods::GetTypeFromDiffNum(ParseInt32(f[0]));
        const std::int32_t boardNum = ParseBoardNum(f[1]);
        return build(f, diff, boardNum);
    } catch (const std::exception& e) {
        LogSkippedLine(*textLine, e);
        return std::nullopt;
    }
}

}  // namespace

// Members are initialized in the order the class declares them, whatever the order here.
// fullSaveString must stay declared last, because BuildFullSaveString reads the other members. It
// therefore also writes the raised time, not the one passed in.
BivoDynamicBoardOngoingSaveRaw::BivoDynamicBoardOngoingSaveRaw(BivoDifficultyType refDiffType,
                                                               std::int32_t refBoardNum,
                                                               std::int32_t refCurrentMatchTime,
                                                               std::string squaresStateStringIn,
                                                               std::string treeLinksStringIn)
    : diffType(refDiffType),
      boardNum(refBoardNum),
      keyInt(BivoUtil::CalculateBoardKey(refDiffType, refBoardNum)),
      currentMatchTime(std::max(refCurrentMatchTime, BivoUtil::MIN_VALID_BEST_TIME_SECS)),
      squaresStateString(std::move(squaresStateStringIn)),
      treeLinksString(std::move(treeLinksStringIn)),
      fullSaveString(BuildFullSaveString()) {}

// Difficulty 2, board 17, 95 seconds and squares "0120" with empty links give "2;17;95;0120;;;;".
// The two texts are not escaped, so a semicolon inside one would shift the fields when the line is
// read back.
std::string BivoDynamicBoardOngoingSaveRaw::BuildFullSaveString() const {
    // "{0};{1};{2};{3};{4};;;" written by hand: start-up builds thousands of these.
    std::string line;
    // 24 covers the rest of the line: 1 digit of difficulty, 5 of board number, up to 10 of time
    // and 7 semicolons make 23.
    line.reserve(24 + squaresStateString.size() + treeLinksString.size());
    line += std::to_string(BivoDifficultyTypeMethods::GetDiffNumFromType(diffType));
    line += ';';
    line += std::to_string(boardNum);
    line += ';';
    line += std::to_string(currentMatchTime);
    line += ';';
    line += squaresStateString;
    line += ';';
    line += treeLinksString;
    line += ";;;";
    return line;
}

// Fields after the fifth are ignored. The save line is built anew from the parsed values, so it
// can differ from the line read, for example when the time was below the minimum.
std::optional<BivoDynamicBoardOngoingSaveRaw> BivoDynamicBoardOngoingSaveRaw::BuildFromTextLine(
    const std::optional<std::string_view>& textLine) {
    return ReadSaveLine<BivoDynamicBoardOngoingSaveRaw>(
        textLine, 5,
        [](const std::vector<std::string_view>& f, BivoDifficultyType diff, std::int32_t num) {
            return BivoDynamicBoardOngoingSaveRaw(diff, num, ParseInt32(f[2]), std::string(f[3]),
                                                  std::string(f[4]));
        });
}

BivoDynamicBoardOngoingSaveRaw BivoDynamicBoardOngoingSaveRaw::FromMatchSaveData(
    const BivoOngoingMatchSaveData& data) {
    return BivoDynamicBoardOngoingSaveRaw(data.diffType, data.boardNum, data.currentMatchTime,
                                          data.squaresStateString, data.treeLinksString);
}

// The key and the save line are left out, as FromMatchSaveData derives them again through the
// constructor.
BivoOngoingMatchSaveData BivoDynamicBoardOngoingSaveRaw::ToMatchSaveData() const {
    BivoOngoingMatchSaveData data;
    data.diffType = diffType;
    data.boardNum = boardNum;
    data.currentMatchTime = currentMatchTime;
    data.squaresStateString = squaresStateString;
    data.treeLinksString = treeLinksString;
    return data;
}

// "0213" becomes 0, 2, 1, 3. Characters are not checked: one that is no digit gives a value
// outside 0 to 9, such as 10 for ':'.
std::vector<std::int32_t> BivoDynamicBoardOngoingSaveRaw::BuildSquareStatesIntArray() const {
    std::vector<std::int32_t> values;
    values.reserve(squaresStateString.size());
    for (const char c : squaresStateString) {
        values.push_back(static_cast<std::int32_t>(c) - '0');
    }
    return values;
}

// Unlike the ongoing record, this one keeps the time as given, with no minimum. Here too
// fullSaveString has to be declared last.
BivoDynamicBoardFinishedDataRaw::BivoDynamicBoardFinishedDataRaw(BivoDifficultyType diffTypeParam,
                                                                 std::int32_t boardNumParam,
                                                                 std::int32_t bestTimeSecsParam)
    : diffType(diffTypeParam),
      boardNum(boardNumParam),
      keyInt(BivoUtil::CalculateBoardKey(diffTypeParam, boardNumParam)),
      bestTimeSecs(bestTimeSecsParam),
      fullSaveString(BuildFullSaveString()) {}

// Difficulty 3, board 8 and 142 seconds give "3;8;142;;;".
std::string BivoDynamicBoardFinishedDataRaw::BuildFullSaveString() const {
    // "{0};{1};{2};;;"
    std::string line = std::to_string(BivoDifficultyTypeMethods::GetDiffNumFromType(diffType));
    line += ';';
    line += std::to_string(boardNum);
    line += ';';
    line += std::to_string(bestTimeSecs);
    line += ";;;";
    return line;
}

// A line of a board in progress also has enough fields and would read as a solved one, so the
// caller must pass lines from the right file.
std::optional<BivoDynamicBoardFinishedDataRaw> BivoDynamicBoardFinishedDataRaw::BuildFromTextLine(
    const std::optional<std::string_view>& textLine) {
    return ReadSaveLine<BivoDynamicBoardFinishedDataRaw>(
        textLine, 3,
        [](const std::vector<std::string_view>& f, BivoDifficultyType diff, std::int32_t num) {
            return BivoDynamicBoardFinishedDataRaw(diff, num, ParseInt32(f[2]));
        });
}

BivoDynamicBoardFinishedDataRaw BivoDynamicBoardFinishedDataRaw::FromMatchSaveData(
    const BivoFinishedMatchSaveData& data) {
    return BivoDynamicBoardFinishedDataRaw(data.diffType, data.boardNum, data.bestTimeSecs);
}

}  // namespace bivo
