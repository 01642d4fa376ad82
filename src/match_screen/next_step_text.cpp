/*
 * Turns a deduction into the sentence the player reads. A key is chosen from the rule and the
 * counts of the step's first line, with the tutorial's keys tried before the general ones; its
 * text is then looked up and filled with line names, square names and counts. Of the squares and
 * lines in a step, only the first of each list is named. Choosing the key and filling the text are
 * separate switches on the rule, so a change to one must keep the arguments in step with the
 * other.
 */
#include "match_screen/next_step_text.h"

#include "platform/core/format.h"

namespace bivo {
namespace {

using Rule = BivoDeductionRuleType;

// The sentence starts with a capital even where the language writes "row" in small letters.
std::string Capitalised(std::string text) {
    // Only plain a to z is raised. The first byte of an accented or non-Latin letter in UTF-8 lies
    // outside this range, so such a text passes through unbroken.
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') {
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    }
    return text;
}

// Squares and lines count from 0 in the model and from 1 on screen. Adding as unsigned keeps the
// largest index clear of signed overflow, and turns the placeholder -1 into 0.
std::int32_t OneBased(std::int32_t index) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(index) + 1u);
}

// A step without premise lines yields a default line, so callers can read its fields before they
// know whether the rule uses them.
BivoDeductionLineCount FirstLine(const BivoDeductionData& step) {
    return step.premiseLines.empty() ? BivoDeductionLineCount{} : step.premiseLines.front();
}

SquarePos FirstDecided(const BivoDeductionData& step) {
    return step.decided.empty() ? SquarePos(-1, -1) : step.decided.front().square;
}

SquarePos FirstPremise(const BivoDeductionData& step) {
    return step.premiseSquares.empty() ? SquarePos(-1, -1) : step.premiseSquares.front();
}

// The tutorial's own sentences for the rules its steps teach.
std::optional<std::string> TutorialKeyFor(const BivoDeductionData& step) {
    const BivoDeductionLineCount line = FirstLine(step);
    switch (step.rule) {
        case Rule::GRASS_AROUND_TENT:
            return "TUT_OVEXPL_EASY_10_OPEN_CELLS_AROUND_TENT";
        case Rule::NO_TREE_NEEDS_IT:
            return "TUT_OVEXPL_EASY_08_OPEN_CELLS_FAR_FROM_TREES";
        case Rule::LINE_HAS_ALL_TENTS:
            // The tutorial's sentence for a column with no tents says "as well", after the row it
            // teaches first; a step may come to a column first, so a column keeps the game's own.
            if (line.tentsNeeded == 0 && line.isLine) {
                return "TUT_OVEXPL_EASY_06_CLICK_CELLS_LINE_ZERO_TENTS";
            }
            return std::nullopt;
        case Rule::RUNS_HOLD_EXACTLY:
            // One tent missing and one free run leave a single stretch for it, the case both of
            // these sentences teach, one for a row and one for a column.
            if (line.TentsMissing() == 1 && line.freeRuns == 1) {
                return line.isLine ? "TUT_OVEXPL_EASY_11_PLACE_TENT_SINGLE_POSITION_FROM_LINE"
                                   : "TUT_OVEXPL_EASY_09_CLICK_PLACE_TENT_SINGLE_POSITION_FROM_COL";
            }
            // Two missing tents have a tutorial sentence for rows only; a column in the same state
            // falls through to the general key.
            if (line.TentsMissing() == 2 && line.isLine) {
                return "TUT_OVEXPL_EASY_12_PLACE_TWO_TENTS_FROM_LINE";
            }
            return std::nullopt;
        // No key here means the caller goes on to the general sentence, not that the step has no
        // words.
        default:
            return std::nullopt;
    }
}

}  // namespace

std::string BivoNextStepText::KeyFor(const BivoDeductionData& step, bool isTutorial) {
    if (isTutorial) {
        if (auto key = TutorialKeyFor(step)) {
            return *key;
        }
    }
    const BivoDeductionLineCount line = FirstLine(step);
    // There is no default case, so a compiler can warn when a new rule is added without a key.
    switch (step.rule) {
        case Rule::WRONG_MARK_ROW:
            return "NextStepWrongMarkRow";
        case Rule::WRONG_MARK_SQUARE:
            return "NextStepWrongMarkSquare";
        case Rule::GRASS_AROUND_TENT:
            return "NextStepGrassAroundTent";
        case Rule::LINE_HAS_ALL_TENTS:
            return line.tentsNeeded == 0 ? "NextStepLineNoTents" : "NextStepLineHasAllTents";
        case Rule::NO_TREE_NEEDS_IT:
            return "NextStepNoTreeNeedsIt";
        case Rule::RUNS_HOLD_EXACTLY:
            if (line.TentsMissing() == 1 && line.freeRuns == 1) {
                return "NextStepRunsOnlyOnePlace";
            }
            // Room equal to the number of runs selects the one-tent-each text, as with three runs
            // and room for three. Room for four in three runs takes the general text instead.
            return line.room == line.freeRuns ? "NextStepRunsEachGetOne"
                                              : "NextStepRunsHoldExactly";
        case Rule::PAIRS_TOUCH_SIDES:
            return "NextStepPairsTouchSides";
        case Rule::TREE_HAS_ONE_PLACE:
            return "NextStepTreeHasOnePlace";
        case Rule::WOULD_TAKE_TWO_TREES:
            return "NextStepWouldTakeTwoTrees";
        case Rule::WOULD_BLOCK_DIAGONAL_TREE:
            return "NextStepWouldBlockDiagonalTree";
        case Rule::WOULD_STARVE_NEXT_LINE:
            return "NextStepWouldStarveNextLine";
    }
    return "NextStepNoneFound";
}

std::string BivoNextStepText::Build(const BivoDeductionData& step, bool isTutorial) const {
    const std::string key = KeyFor(step, isTutorial);
    const std::string text = Text(key);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // Tutorial sentences are complete as they stand: they get no arguments and no capital.
    if (key.rfind("TUT_", 0) == 0) {
        return text;
    }
    const BivoDeductionLineCount line = FirstLine(step);
    const std::string lineName = LineName(line.isLine, line.index);
    const std::int32_t missing = line.TentsMissing();
    std::string sentence;
    switch (step.rule) {
        case Rule::WRONG_MARK_ROW:
            sentence = FormatComposite(text, LineName(true, line.index));
            break;
        case Rule::WRONG_MARK_SQUARE:
            sentence = FormatComposite(text, SquareName(FirstPremise(step)));
            break;
        case Rule::GRASS_AROUND_TENT:
        case Rule::TREE_HAS_ONE_PLACE:
            sentence = FormatComposite(text, SquareName(FirstPremise(step)));
            break;
        case Rule::NO_TREE_NEEDS_IT:
        case Rule::WOULD_TAKE_TWO_TREES:
            sentence = FormatComposite(text, SquareName(FirstDecided(step)));
            break;
        case Rule::WOULD_BLOCK_DIAGONAL_TREE:
            // The decided square goes first and the premise square second; every translation of
            // this text relies on that order.
            sentence = FormatComposite(text, SquareName(FirstDecided(step)),
                                       SquareName(FirstPremise(step)));
            break;
        case Rule::LINE_HAS_ALL_TENTS:
            // The text for a line with no tents takes the line name alone, while the other also
            // takes the count and its noun, for example 3 and the plural word.
            sentence = line.tentsNeeded == 0 ? FormatComposite(text, lineName)
                                             : FormatComposite(text, lineName, line.tentsNeeded,
                                                               TentWord(line.tentsNeeded));
            break;
        case Rule::RUNS_HOLD_EXACTLY:
        case Rule::PAIRS_TOUCH_SIDES:
            // Tests the key rather than the counts again, so the arguments follow the text that
            // was actually chosen. Touching pairs have another key and so take the four-argument
            // form.
            if (key == "NextStepRunsOnlyOnePlace") {
                sentence = FormatComposite(text, lineName);
            } else {
                sentence =
                    FormatComposite(text, lineName, missing, TentWord(missing), line.freeRuns);
            }
            break;
        case Rule::WOULD_STARVE_NEXT_LINE:
            sentence = FormatComposite(text, lineName, missing, TentWord(missing),
                                       SquareName(FirstDecided(step)));
            break;
    }
    return Capitalised(sentence);
}

// Without a lookup, or when it has no text for the key, the key itself is returned, so a missing
// translation shows up as its key instead of an empty bar.
std::string BivoNextStepText::Text(const std::string& key) const {
    if (lookup_) {
        if (auto text = lookup_(key)) {
            return *text;
        }
    }
    return key;
}

std::string BivoNextStepText::SquareName(SquarePos square) const {
    return FormatComposite(Text("NextStepSquareName"), OneBased(square.line), OneBased(square.col));
}

std::string BivoNextStepText::LineName(bool isLine, std::int32_t index) const {
    return FormatComposite(Text(isLine ? "NextStepRowName" : "NextStepColName"), OneBased(index));
}

// Only a count of exactly 1 takes the singular; 0 and 2 both take the plural.
std::string BivoNextStepText::TentWord(std::int32_t count) const {
    return Text(count == 1 ? "TentSingular" : "TentPlural");
}

}  // namespace bivo
