// The words of a next step in the three languages: counts and squares as the board shows them.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "match_screen/next_step_text.h"
#include "platform/storage/resource_locator.h"
#include "services/translation_manager.h"

namespace bivo {
namespace {

using Rule = BivoDeductionRuleType;

// The manager is given a pointer to the locator, so the locator is declared first and destroyed
// last.
struct NextStepTexts : ::testing::Test {
    ResourceLocator resources{std::filesystem::path(BIVO_SOURCE_RESOURCES_DIR)};
    std::unique_ptr<BivoTranslationManager> manager;

    // The returned text looks its words up through the fixture's manager at the moment of the
    // lookup. Calling In again replaces that manager, so finish with one language's text before
    // asking for the next.
    BivoNextStepText In(BivoLanguageType lang) {
        manager = std::make_unique<BivoTranslationManager>(nullptr, &resources);
        manager->SetLanguageAndLoad(lang);
        return BivoNextStepText(
            [this](const std::string& key) { return manager->GetTranslatedElement(key); });
    }
};

// Fills a step by hand, without running a solver. Squares are zero-based {row, column} pairs; a
// line count starts with true for a row or false for a column, then its zero-based index, the
// tents it needs and the tents it has.
BivoDeductionData Step(Rule rule, std::vector<BivoDecidedSquare> decided,
                       std::vector<SquarePos> premises,
                       std::vector<BivoDeductionLineCount> lines = {}) {
    BivoDeductionData step;
    step.rule = rule;
    step.decided = std::move(decided);
    step.premiseSquares = std::move(premises);
    step.premiseLines = std::move(lines);
    return step;
}

// Row index 2 is "row 3" on the board: the headers count from 1.
const BivoDeductionData kTwoRuns = Step(
    Rule::RUNS_HOLD_EXACTLY, {{{2, 0}, BivoSquareState::TENT}, {{2, 4}, BivoSquareState::TENT}}, {},
    {{true, 2, 3, 1, 2, 2}});

TEST_F(NextStepTexts, NameTheCountsAndTheRowAsTheBoardShowsThem) {
    // The line needs 3 tents and has 1, so the sentence must show the difference, 3 - 1 = 2.
    EXPECT_EQ(In(BivoLanguageType::EN).Build(kTwoRuns, false),
              "Row 3 needs 2 more tents and has only 2 separate free runs: each run gets one.");
    EXPECT_EQ(In(BivoLanguageType::PT).Build(kTwoRuns, false),
              "A linha 3 precisa de mais 2 barracas e só tem 2 trechos livres separados: cada "
              "trecho recebe uma.");
    EXPECT_EQ(In(BivoLanguageType::ES).Build(kTwoRuns, false),
              "La fila 3 necesita 2 tiendas más y solo tiene 2 tramos libres separados: cada "
              "tramo recibe una.");
}

TEST_F(NextStepTexts, NameSquaresByRowAndColumn) {
    // The decided square {1, 3} reads as row 2, column 4. The tree is the first premise, {0, 2},
    // read as row 1, column 3, so the order of the premises matters.
    const auto diagonal =
        Step(Rule::WOULD_BLOCK_DIAGONAL_TREE, {{{1, 3}, BivoSquareState::GRASS}}, {{0, 2}, {0, 1}});
    EXPECT_EQ(In(BivoLanguageType::EN).Build(diagonal, false),
              "A tent in row 2, column 4 would touch the last free squares of the tree in row 1, "
              "column 3, leaving it no place for its tent: it is grass.");
    // Column index 2 still needs 1 - 0 = 1 tent. Both premises lie in that column and touch {2, 1}
    // at a corner; the sentence mentions them without naming them.
    const auto starve = Step(Rule::WOULD_STARVE_NEXT_LINE, {{{2, 1}, BivoSquareState::GRASS}},
                             {{1, 2}, {3, 2}}, {{false, 2, 1, 0, 0, 0}});
    EXPECT_EQ(In(BivoLanguageType::EN).Build(starve, false),
              "Column 3 needs 1 more tent. A tent in row 3, column 2 would touch the free squares "
              "it needs for them: it is grass.");
    EXPECT_EQ(In(BivoLanguageType::ES).Build(starve, false),
              "La columna 3 necesita 1 tienda más. Una tienda en la fila 3, columna 2 tocaría las "
              "casillas libres que necesita: es hierba.");
    // No square is decided and there are no premises, so the sentence must be built from the line
    // alone: index 4 becomes row 5.
    const auto wrong = Step(Rule::WRONG_MARK_ROW, {}, {}, {{true, 4, 2, 1, 0, 0}});
    EXPECT_EQ(In(BivoLanguageType::PT).Build(wrong, false),
              "Uma marcação na linha 5 não confere com a solução. Peça o próximo passo de novo "
              "para ver qual é.");
}

TEST_F(NextStepTexts, ZeroCountsAndSingleTentsHaveTheirOwnSentences) {
    const auto none = Step(Rule::LINE_HAS_ALL_TENTS, {{{0, 1}, BivoSquareState::GRASS}}, {},
                           {{false, 1, 0, 0, 3, 2}});
    EXPECT_EQ(In(BivoLanguageType::EN).Build(none, false),
              "Column 2 needs no tents: all its free squares are grass.");
    // Nothing remains to place here either, but 1 tent was needed and 1 is there, so the sentence
    // gives both numbers.
    const auto full = Step(Rule::LINE_HAS_ALL_TENTS, {{{0, 3}, BivoSquareState::GRASS}}, {{0, 1}},
                           {{true, 0, 1, 1, 1, 1}});
    EXPECT_EQ(In(BivoLanguageType::EN).Build(full, false),
              "Row 1 needs 1 tent and has 1 already: its other free squares are grass.");
    // The same rule as kTwoRuns, but 1 - 0 = 1 tent with one free square gets a singular sentence
    // that speaks of no runs.
    const auto single = Step(Rule::RUNS_HOLD_EXACTLY, {{{2, 3}, BivoSquareState::TENT}}, {},
                             {{false, 3, 1, 0, 1, 1}});
    EXPECT_EQ(In(BivoLanguageType::EN).Build(single, false),
              "Column 4 needs 1 more tent and has only one free square left for it: the tent "
              "goes there.");
}

TEST_F(NextStepTexts, TheTutorialSpeaksInItsOwnWords) {
    const auto around = Step(Rule::GRASS_AROUND_TENT, {{{2, 1}, BivoSquareState::GRASS}}, {{1, 0}});
    const BivoNextStepText en = In(BivoLanguageType::EN);
    EXPECT_EQ(en.Build(around, true),
              "Tents never touch, so every square around this tent is grass.");
    EXPECT_EQ(en.Build(around, false),
              "Tents never touch: the free squares around the tent in row 2, column 1 are grass.");
    // A rule the tutorial never teaches keeps the game's sentence.
    const auto tree = Step(Rule::TREE_HAS_ONE_PLACE, {{{0, 1}, BivoSquareState::TENT}}, {{0, 2}});
    EXPECT_EQ(en.Build(tree, true), en.Build(tree, false));
    // A row with no tents in the tutorial's words; a column in the game's, since the tutorial's
    // sentence for it ("as well") follows a row the step may not have shown.
    const std::vector<BivoDecidedSquare> grass = {{{4, 1}, BivoSquareState::GRASS}};
    // The grass at {4, 1} lies in both row index 4 and column index 1, so it fits this step and
    // the column step below.
    const auto row = Step(Rule::LINE_HAS_ALL_TENTS, grass, {}, {{true, 4, 0, 0, 2, 2}});
    EXPECT_EQ(en.Build(row, true),
              "This row's number is 0, so it holds no tents. All of its squares are grass.");
    const auto col = Step(Rule::LINE_HAS_ALL_TENTS, grass, {}, {{false, 1, 0, 0, 3, 2}});
    EXPECT_EQ(en.Build(col, true), en.Build(col, false));
    // The equality above would also hold if both calls gave the tutorial's wording, so its
    // telltale words are ruled out separately.
    EXPECT_EQ(en.Build(col, true).find("as well"), std::string::npos);
}

// Every rule, in every language, finds its sentence (none falls back to showing its key).
TEST_F(NextStepTexts, EveryRuleHasItsSentenceInEveryLanguage) {
    for (const BivoLanguageType lang :
         {BivoLanguageType::EN, BivoLanguageType::PT, BivoLanguageType::ES}) {
        const BivoNextStepText texts = In(lang);
        for (const Rule rule : BivoDeductionRuleTypeMethods::enumTypesArray) {
            // Not a real deduction: it carries a square, a premise and a line together so that
            // each rule has values to fill its sentence with, and 2 - 0 = 2 avoids the zero and
            // single cases.
            const auto step =
                Step(rule, {{{1, 1}, BivoSquareState::GRASS}}, {{0, 1}}, {{true, 1, 2, 0, 2, 2}});
            const std::string text = texts.Build(step, false);
            EXPECT_EQ(text.find("NextStep"), std::string::npos) << text;
            EXPECT_EQ(text.find('{'), std::string::npos) << text;
            // An empty or stub sentence would pass both searches above, so the length is checked
            // too.
            EXPECT_GT(text.size(), 20u) << text;
        }
        EXPECT_EQ(texts.BuildNoStep().find("NextStep"), std::string::npos);
    }
}

}  // namespace
}  // namespace bivo
