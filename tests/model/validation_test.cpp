/*
 * Checks which rule violations a match reports, in what order, and which error balloon a square
 * shows. Boards are drawn as text ('#' tent, 'T' tree, 'G' grass, '.' undecided), built into a
 * match and marked square by square. A validation pass then refreshes activeValidationIssues,
 * which is turned into strings and compared in order. A pass takes a changed square and true, or
 * -1, -1 and false for the whole board. Moves alone do not add issues, so a pass has to follow
 * them before the list is read, whereas balloons are answered from the squares without a pass.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "match_fixture.h"
#include "platform/core/game_error.h"

namespace bivo {
namespace {

using I = BivoValidationIssueType;
using L = BivoLinkDirectionType;

// A match whose counts are those of the drawn position, marked as drawn.
std::unique_ptr<BivoCurrentMatch> Drawn(test::TestEnvironment& env,
                                        const std::vector<std::string>& rows,
                                        BivoDifficultyType diff = BivoDifficultyType::MEDIUM,
                                        int boardNum = 3) {
    // Columns are sized from the first row, so rows must not be empty and no later row may be
    // longer than the first, or the column count below is written past its end.
    std::vector<int> lineCounts(rows.size(), 0), colCounts(rows[0].size(), 0);
    for (std::size_t l = 0; l < rows.size(); ++l) {
        for (std::size_t c = 0; c < rows[l].size(); ++c) {
            if (rows[l][c] == '#') {
                ++lineCounts[l];
                ++colCounts[c];
            }
        }
    }
    // The needed counts are taken from the drawing itself, so every line and column total is met
    // and a case sees only the other rules. Tests about wrong totals build their board with counts
    // of their own.
    auto match = BivoCurrentMatch::BuildFromStatic(
        test::BoardWithCounts(rows, lineCounts, colCounts, diff, boardNum), 0, env.Build());
    test::MarkSquares(*match, rows);
    return match;
}

// Gives an issue as "TYPE line,col", followed by its blinking squares in brackets. A line or
// column of -1 means the issue has none: -1,4 is column 4, and -1,-1 the whole board.
std::string Describe(const BivoValidationIssueData& issue) {
    std::string text = BivoValidationIssueTypeMethods::GetStringOfType(issue.issueType) + " " +
                       std::to_string(issue.refLine) + "," + std::to_string(issue.refCol);
    // A blink list of one square or none is left out, which keeps an issue such as
    // "TREE_WITH_ZERO_TENTS 0,1" short.
    if (issue.GetBlinkSquares().size() > 1) {
        text += " [";
        for (const auto& s : issue.GetBlinkSquares()) {
            // Appended piece by piece: GCC 12 warns falsely on "(" + a temporary string here.
            text += '(';
            text += std::to_string(s.line);
            text += ',';
            text += std::to_string(s.col);
            text += ')';
        }
        text += "]";
    }
    return text;
}

// Keeps the order of the list, so comparing the result also checks the order in which the rules
// report.
std::vector<std::string> Issues(const BivoCurrentMatch& match) {
    std::vector<std::string> out;
    for (const auto& issue : match.activeValidationIssues) {
        out.push_back(Describe(*issue));
    }
    return out;
}

// The position is that of the tree, and the direction points to its tent: {0, 1, LINK_LEFT} on
// "#T#" ties the tree in the middle to the tent at (0,0).
struct Link {
    int line, col;
    L link;
};

// One drawn position with the links set on it before the pass. The issues are the complete
// expected list, so an unexpected extra issue fails the case too.
struct RuleCase {
    const char* name;
    std::vector<std::string> rows;
    std::vector<Link> links;
    std::vector<std::string> issues;  // after a whole-board pass
};

TEST(ValidationTest, WholeBoardPassFindsEachRule) {
    // Too few tents overall is expected only where no '.' is left: "T#T" over "..." has one tent
    // for two trees and stays silent. In the five-line boards the totals agree, four tents for
    // four trees, but the upper two trees have one tent between them while the lower two have
    // three. Only pairing each tree with a tent shows that.
    const RuleCase cases[] = {
        {"diagonal tents: one issue at the first tent, blinking both",
         {"T#..", "..#T"},
         {},
         {"TENT_ADJACENT_TO_ANOTHER_TENT 0,1 [(0,1)(1,2)]"}},
        {"three in a row: the middle one is dropped as symmetric",
         {"#T..", "T#..", "..#T"},
         {},
         {"TENT_ADJACENT_TO_ANOTHER_TENT 0,0 [(0,0)(1,1)]",
          "TENT_ADJACENT_TO_ANOTHER_TENT 2,2 [(1,1)(2,2)]"}},
        {"tree between two free tents; overall count first",
         {"#T#"},
         {},
         {"TENTS_OVERALL_MORE_THAN_TREES -1,-1", "TREE_WITH_TWO_TENTS 0,1 [(0,0)(0,1)(0,2)]"}},
        {"linking the tree to one tent leaves the other without a free tree",
         {"#T#"},
         {{0, 1, L::LINK_LEFT}},
         {"TENTS_OVERALL_MORE_THAN_TREES -1,-1", "TENT_HAS_NO_UNLINKED_ADJACENT_TREE 0,2"}},
        {"a tent shared by two unlinked trees belongs to neither", {"T#T", "..."}, {}, {}},
        {"tree without tents",
         {"GTG"},
         {},
         {"TENTS_OVERALL_LESS_THAN_TREES -1,-1", "TREE_WITH_ZERO_TENTS 0,1"}},
        {"a tree beside a tree is not undecided for the zero-tents rule",
         {"GTT", "GGG"},
         {},
         {"TENTS_OVERALL_LESS_THAN_TREES -1,-1", "TREE_WITH_ZERO_TENTS 0,1",
          "TREE_WITH_ZERO_TENTS 0,2"}},
        {"tent without tree", {"#.T"}, {}, {"TENT_HAS_NO_ADJACENT_TREE 0,0"}},
        {"tree whose only tent is taken",
         {"T#T"},
         {{0, 0, L::LINK_RIGHT}},
         {"TENTS_OVERALL_LESS_THAN_TREES -1,-1", "TREE_HAS_NO_UNLINKED_ADJACENT_TENT 0,2"}},
        {"an undecided neighbour keeps the free-tent rule quiet",
         {"T#T", "..."},
         {{0, 0, L::LINK_RIGHT}},
         {}},
        {"a tree neighbour counts as undecided",
         {"T#T", "GGT"},
         {{0, 0, L::LINK_RIGHT}},
         {"TENTS_OVERALL_LESS_THAN_TREES -1,-1", "TREE_WITH_ZERO_TENTS 1,2"}},
        {"a solved board has no issue", {"T#.", "...", "#T."}, {}, {}},
        // Every count met, no touching tents, every tent and tree beside the other, but trees
        // (0,0) and (0,2) share their only tent: the pairing leaves (0,2) over.
        {"two trees sharing their only tent, every count met",
         {"T#TGG", "GGGGG", "GGGGG", "#T#T#", "GGGGG"},
         {},
         {"TREE_WITHOUT_OWN_TENT 0,2"}},
        {"the pairing is of squares: a link changes nothing of it",
         {"T#TGG", "GGGGG", "GGGGG", "#T#T#", "GGGGG"},
         {{0, 2, L::LINK_LEFT}},
         {"TREE_HAS_NO_UNLINKED_ADJACENT_TENT 0,0", "TREE_WITHOUT_OWN_TENT 0,2"}},
        // Trees (3,1) and (3,5) have a tent to spare each; two pairs share one tent each.
        {"two trees left over: both named, in board order",
         {"T#TGT#T", "GGGGGGG", "GGGGGGG", "#T#G#T#", "GGGGGGG"},
         {},
         {"TREE_WITH_TWO_TENTS 3,1 [(3,0)(3,1)(3,2)]", "TREE_WITH_TWO_TENTS 3,5 [(3,4)(3,5)(3,6)]",
          "TREE_WITHOUT_OWN_TENT 0,2", "TREE_WITHOUT_OWN_TENT 0,6"}},
    };
    for (const auto& c : cases) {
        test::TestEnvironment env;
        auto match = Drawn(env, c.rows);
        for (const auto& link : c.links) {
            // Links have to be set before the pass, since the rules about unlinked neighbours read
            // them.
            match->ToggleSquareLink(link.line, link.col, link.link);
        }
        match->RunSquareValidationsHelper(-1, -1, false);
        EXPECT_EQ(Issues(*match), c.issues) << c.name;
    }
}

TEST(ValidationTest, IssuesLeaveWhenMendedAndSoundOnlyWhenTheListGrows) {
    test::TestEnvironment env;
    auto match = Drawn(env, {"T#..", "..#T"});
    // The return value says whether the list gained an issue, not whether it holds one. That is
    // why the repeated passes below return false with the issue still present.
    EXPECT_TRUE(match->RunSquareValidationsHelper(-1, -1, false)) << "a new issue: the sound";
    ASSERT_EQ(match->activeValidationIssues.size(), 1u);
    // The same pass again: same list, no sound.
    const auto first = match->activeValidationIssues[0];
    EXPECT_FALSE(match->RunSquareValidationsHelper(-1, -1, false));
    EXPECT_FALSE(match->RunSquareValidationsHelper(1, 2, true));
    ASSERT_EQ(match->activeValidationIssues.size(), 1u);
    // Compares pointers, so a repeated pass must keep the same issue object rather than replace it
    // with an equal one.
    EXPECT_EQ(match->activeValidationIssues[0], first);
    // Removing either tent removes the issue.
    match->HandleToggleSquare(1, 2);  // TENT -> UNKNOWN
    // The list changes here but only shrinks, so there is still no sound.
    EXPECT_FALSE(match->RunSquareValidationsHelper(1, 2, true));
    EXPECT_TRUE(match->activeValidationIssues.empty());
}

TEST(ValidationTest, ATreeWithoutItsOwnTentIsFoundFromAnyChangeAndLeavesWhenMended) {
    test::TestEnvironment env;
    // Trees (0,0) and (0,2) share their only tent (0,1); the counts are those of the position.
    auto board = test::BoardWithCounts({"T.T..", ".....", ".....", ".T.T.", "....."},
                                       {1, 0, 0, 3, 0}, {1, 1, 1, 0, 1});
    auto match = BivoCurrentMatch::BuildFromStatic(board, 0, env.Build());
    using B = BivoSquareErrorBalloonType;
    // One tent short: nothing to say yet, and no balloon.
    test::MarkSquares(*match, {"T#TGG", "GGGGG", "GGGGG", "#T#T.", "GGGGG"});
    // Three of the four needed tents stand. The pairing rule waits until every count is met,
    // although the two trees already share their only tent.
    match->RunSquareValidationsHelper(3, 4, true);
    EXPECT_EQ(Issues(*match), std::vector<std::string>{});
    EXPECT_FALSE(match->IsErrorBallonApplicable(0, 2, B::TREE_WITHOUT_OWN_TENT));
    // The tap that meets every count is three lines away from the trees in question.
    match->HandleToggleSquare(3, 4);  // GRASS
    match->HandleToggleSquare(3, 4);  // TENT
    // All totals are met now, but the match must stay open because one tree has no tent of its
    // own.
    ASSERT_FALSE(match->hasFinished);
    // The pass is given only the area of (3,4) and still finds the tree at (0,2). The pairing
    // covers the whole board, unlike the neighbour rules, which stay within the changed area.
    EXPECT_TRUE(match->RunSquareValidationsHelper(3, 4, true)) << "a new issue: the sound";
    EXPECT_EQ(Issues(*match), std::vector<std::string>{"TREE_WITHOUT_OWN_TENT 0,2"});
    EXPECT_TRUE(match->IsErrorBallonApplicable(0, 2, B::TREE_WITHOUT_OWN_TENT));
    // The shared tent goes to the first tree in board order, so (0,0) has no balloon and (0,2)
    // does. The tent itself, a square outside the board and another balloon type must all answer
    // no.
    EXPECT_FALSE(match->IsErrorBallonApplicable(0, 0, B::TREE_WITHOUT_OWN_TENT));
    EXPECT_FALSE(match->IsErrorBallonApplicable(0, 1, B::TREE_WITHOUT_OWN_TENT));
    EXPECT_FALSE(match->IsErrorBallonApplicable(-1, 2, B::TREE_WITHOUT_OWN_TENT));
    EXPECT_FALSE(match->IsErrorBallonApplicable(0, 2, B::TREE_WITHOUT_TENT));
    EXPECT_EQ(match->GetErrorBalloonOfSquare(0, 2), B::TREE_WITHOUT_OWN_TENT);
    // The same pass again keeps the issue and stays silent.
    EXPECT_FALSE(match->RunSquareValidationsHelper(-1, -1, false));
    EXPECT_EQ(Issues(*match), std::vector<std::string>{"TREE_WITHOUT_OWN_TENT 0,2"});
    // Taking the shared tent away ends it, and its balloon.
    match->HandleToggleSquare(0, 1);  // TENT -> UNKNOWN
    match->RunSquareValidationsHelper(0, 1, true);
    EXPECT_EQ(Issues(*match), std::vector<std::string>{});
    EXPECT_FALSE(match->IsErrorBallonApplicable(0, 2, B::TREE_WITHOUT_OWN_TENT));
}

// A square that breaks several rules shows one balloon, the first of the balloons' order.
TEST(ValidationTest, ASquareShowsTheFirstBalloonThatApplies) {
    test::TestEnvironment env;
    // No pass is run in this test, so the balloons below come from the squares and not from the
    // issue list.
    auto match = Drawn(env, {"##G..", ".....", "...#.", ".G...", "GTG.."});
    using B = BivoSquareErrorBalloonType;
    // (0, 0) breaks two rules: the order decides.
    ASSERT_TRUE(match->IsErrorBallonApplicable(0, 0, B::ADJACENT_TENTS));
    ASSERT_TRUE(match->IsErrorBallonApplicable(0, 0, B::TENT_WITHOUT_TREE));
    struct Case {
        int line, col;
        std::optional<B> balloon;
        const char* why;
    };
    const Case cases[] = {
        {0, 0, B::ADJACENT_TENTS, "touching tents, and no tree beside: touching comes first"},
        {0, 1, B::ADJACENT_TENTS, "the same for its neighbour"},
        {2, 3, B::TENT_WITHOUT_TREE, "a tent alone, no tree beside"},
        {4, 1, B::TREE_WITHOUT_TENT, "a tree with grass all round"},
        {1, 4, std::nullopt, "an unknown square"},
        {0, 2, std::nullopt, "grass"},
        {-1, 0, std::nullopt, "outside the board"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(match->GetErrorBalloonOfSquare(c.line, c.col), c.balloon) << c.why;
    }
}

TEST(ValidationTest, LineCountsAndTheOverallCount) {
    test::TestEnvironment env;
    // Line 0 needs 2 tents, columns 0 and 2 one each; line 1 is all trees.
    auto board = test::BoardWithCounts({".....", "TTTTT"}, {2, 0}, {1, 0, 1, 0, 0});
    auto match = BivoCurrentMatch::BuildFromStatic(board, 0, env.Build());
    // Keeps only the issues about totals. The row full of trees also breaks neighbour rules, which
    // would otherwise clutter each expected list. The match is captured by reference, so each call
    // reads the list as it stands then.
    const auto lineIssues = [&] {
        std::vector<std::string> out;
        for (const auto& issue : match->activeValidationIssues) {
            if (issue->issueType == I::TENTS_WRONG_NUMBER_ON_LINE ||
                issue->issueType == I::TENTS_WRONG_NUMBER_ON_COL ||
                issue->issueType == I::TENTS_OVERALL_LESS_THAN_TREES ||
                issue->issueType == I::TENTS_OVERALL_MORE_THAN_TREES) {
                out.push_back(Describe(*issue));
            }
        }
        return out;
    };
    // The blink list of a line starts with column -1, the place beside the board, followed by its
    // five squares.
    const std::string line0 = "TENTS_WRONG_NUMBER_ON_LINE 0,-1 [(0,-1)(0,0)(0,1)(0,2)(0,3)(0,4)]";
    test::MarkSquares(*match, {"#.#.#", "TTTTT"});  // three tents: wrong at once
    match->RunSquareValidationsHelper(0, 4, true);
    EXPECT_EQ(lineIssues(), (std::vector<std::string>{
                                line0, "TENTS_WRONG_NUMBER_ON_COL -1,4 [(-1,4)(0,4)(1,4)]"}));
    test::MarkSquares(*match, {"#...G", "TTTTT"});  // one tent short, squares still undecided
    match->RunSquareValidationsHelper(-1, -1, false);
    EXPECT_EQ(lineIssues(), std::vector<std::string>{});
    test::MarkSquares(*match, {"#GGGG", "TTTTT"});  // every square decided
    match->RunSquareValidationsHelper(-1, -1, false);
    EXPECT_EQ(lineIssues(),
              (std::vector<std::string>{"TENTS_OVERALL_LESS_THAN_TREES -1,-1", line0,
                                        "TENTS_WRONG_NUMBER_ON_COL -1,2 [(-1,2)(0,2)(1,2)]"}));
    // Mending line 0 and column 2 with one tap; the overall count stays short.
    match->HandleToggleSquare(0, 2);  // GRASS -> TENT
    match->RunSquareValidationsHelper(0, 2, true);
    EXPECT_EQ(lineIssues(), std::vector<std::string>{"TENTS_OVERALL_LESS_THAN_TREES -1,-1"});
}

TEST(ValidationTest, APassLooksOnlyAtTheChangedArea) {
    test::TestEnvironment env;
    auto match = Drawn(env, {"#....", ".....", "....#", ".....", "T...T"});
    // The lone tent at (2,4) breaks the same rule but lies outside the area of (0,0), so this pass
    // must not report it.
    match->RunSquareValidationsHelper(0, 0, true);
    EXPECT_EQ(Issues(*match), std::vector<std::string>{"TENT_HAS_NO_ADJACENT_TREE 0,0"});
    match->RunSquareValidationsHelper(3, 3, true);  // (2,4) lies in the area of (3,3)
    // The issue at (0,0) stays although the second pass does not cover it: a pass on an area must
    // not drop issues from elsewhere.
    EXPECT_EQ(Issues(*match), (std::vector<std::string>{"TENT_HAS_NO_ADJACENT_TREE 0,0",
                                                        "TENT_HAS_NO_ADJACENT_TREE 2,4"}));
}

TEST(ValidationTest, ImplicitLinks) {
    test::TestEnvironment env;
    auto shared = Drawn(env, {"T#T"});
    // The arguments are the tent's square, then the tree's. With two trees beside the tent and no
    // link, it is tied to neither; an explicit link decides it for one tree and rules out the
    // other.
    EXPECT_FALSE(shared->IsTentExplicitlyOrImplicitlyLinkedToThisTree(0, 1, 0, 0));
    shared->ToggleSquareLink(0, 2, L::LINK_LEFT);
    EXPECT_FALSE(shared->IsTentExplicitlyOrImplicitlyLinkedToThisTree(0, 1, 0, 0));
    EXPECT_TRUE(shared->IsTentExplicitlyOrImplicitlyLinkedToThisTree(0, 1, 0, 2));
    auto alone = Drawn(env, {"T#.", "..#"});
    // Without any link, a tent whose only neighbouring tree is this one counts as linked to it.
    EXPECT_TRUE(alone->IsTentExplicitlyOrImplicitlyLinkedToThisTree(0, 1, 0, 0));
    EXPECT_FALSE(alone->IsTentExplicitlyOrImplicitlyLinkedToThisTree(1, 2, 0, 0));  // not next
}

TEST(ValidationTest, ABoardWithTooFewCountsNeverReachesTheValidation) {
    test::TestEnvironment env;
    // The board lists a count for line 0 only: the line-total lookup of a validation pass would
    // read past the list, so the match refuses the board when it is built.
    auto board = test::BoardWithCounts({"T..", "..T", "T.."}, {1}, {0, 2, 0});
    try {
        BivoCurrentMatch::BuildFromStatic(board, 0, env.Build());
        // FAIL returns from the test instead of throwing, so the catch below cannot hide a board
        // that was accepted.
        FAIL() << "built";
    } catch (const GameError& e) {
        EXPECT_STREQ(e.what(), "Board has 1 line counts for 3 lines");
    }
}

TEST(ValidationTest, StepsThroughTheList) {
    test::TestEnvironment env;
    auto match = Drawn(env, {"#....", ".....", "....#", ".....", "T...T"});
    match->RunSquareValidationsHelper(-1, -1, false);
    ASSERT_EQ(match->activeValidationIssues.size(), 2u);
    EXPECT_EQ(match->GetFirstNewValidationIssue(), match->activeValidationIssues[0]);
    // A separate object with the same content is found at index 1, so the lookup compares content
    // and not addresses. The next one differs only in its line and gives -1.
    const BivoValidationIssueData again(I::TENT_HAS_NO_ADJACENT_TREE, 2, 4);
    EXPECT_EQ(match->GetIndexOfIssue(&again), 1);
    const BivoValidationIssueData other(I::TENT_HAS_NO_ADJACENT_TREE, 3, 4);
    EXPECT_EQ(match->GetIndexOfIssue(&other), -1);
    try {
        match->GetIndexOfIssue(nullptr);
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "ActiveIssue is null!!");
    }
    // Null is simply answered with no here, while the index lookup above throws on it.
    EXPECT_FALSE(match->IsValidationErrorStillApplicable(nullptr));
    // The first issue is mended without a pass: consuming skips it.
    match->HandleToggleSquare(0, 0);
    auto next = match->GetAndConsumeNextValidationError();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->refLine, 2);
    // Only one of the two issues has left the list after this call.
    EXPECT_EQ(match->activeValidationIssues.size(), 1u);
    match->HandleToggleSquare(2, 4);
    EXPECT_EQ(match->GetAndConsumeNextValidationError(), nullptr);
    EXPECT_TRUE(match->activeValidationIssues.empty());
    EXPECT_EQ(match->GetFirstNewValidationIssue(), nullptr);
}

TEST(ValidationTest, TheTutorialBoardRecordsNothingButBalloonsAnswer) {
    test::TestEnvironment env;
    // The difficulty and board number replace the helper's defaults; on this board a pass leaves
    // the list empty even though two tents touch.
    auto match = Drawn(env, {"##.", "..T"}, BivoDifficultyType::EASY, 1);
    EXPECT_FALSE(match->RunSquareValidationsHelper(-1, -1, false));
    EXPECT_TRUE(match->activeValidationIssues.empty());
    EXPECT_EQ(match->GetAndConsumeNextValidationError(), nullptr);
    using B = BivoSquareErrorBalloonType;
    EXPECT_TRUE(match->IsErrorBallonApplicable(0, 0, B::ADJACENT_TENTS));
    EXPECT_TRUE(match->IsErrorBallonApplicable(0, 0, B::TENT_WITHOUT_TREE));
    // The tree at (1,2) still has undecided neighbours at (0,2) and (1,1), so it may yet get a
    // tent. Once both are grass, the same question is answered with yes.
    EXPECT_FALSE(match->IsErrorBallonApplicable(1, 2, B::TREE_WITHOUT_TENT));
    EXPECT_FALSE(match->IsErrorBallonApplicable(1, 1, B::ADJACENT_TENTS));
    EXPECT_FALSE(match->IsErrorBallonApplicable(-1, -1, B::ADJACENT_TENTS));  // not the board
    match->HandleToggleSquare(1, 1);                                          // GRASS
    match->HandleToggleSquare(0, 2);                                          // GRASS
    EXPECT_TRUE(match->IsErrorBallonApplicable(1, 2, B::TREE_WITHOUT_TENT));
    try {
        // 7 matches no balloon type, and an unknown type must throw rather than be answered with
        // no.
        match->IsErrorBallonApplicable(0, 0, static_cast<B>(7));
        FAIL();
    } catch (const GameError& e) {
        EXPECT_STREQ(e.what(), "Unknown error type: 7");
    }
}

TEST(ValidationTest, IssueKeysWrapInThirtyTwoBits) {
    // A column issue on a tall board: the column sum times 2^30 wraps many times over.
    BivoValidationIssueData issue(I::TENTS_WRONG_NUMBER_ON_COL, -1, 20);
    std::vector<SquarePos> squares;
    for (int l = 0; l < 33; ++l) {
        squares.emplace_back(l, 20);
    }
    issue.AddBlinkSquares(squares);
    // The terms are the square's line and column, the number of blinking squares and the sums of
    // their lines and columns, each with its own factor. The issue's own square (-1,20) joins the
    // 33 added ones: 34 squares, a line sum of 528 - 1 = 527 and a column sum of 680. The LL
    // factors keep the large products in 64 bits.
    std::int64_t wide =
        6 + (-1) * 32 + 20 * 1024 + 34 * 32768 + (528 - 1) * 1048576LL + (34 * 20) * 1073741824LL;
    // The remainder takes the sign of the dividend in C++, so 2^32 is added before the second one
    // to get a value from 0 to 2^32 - 1. The column term, 680 times 2^30, is a multiple of 2^32
    // and vanishes, leaving 553734118.
    wide = ((wide % 4294967296LL) + 4294967296LL) % 4294967296LL;
    // Values from 2^31 up become negative, as in a signed 32-bit integer.
    const std::int64_t expected = wide >= 2147483648LL ? wide - 4294967296LL : wide;
    EXPECT_EQ(issue.GetIssueKey(), expected);
    EXPECT_EQ(issue.GetBlinkSquares().front(), SquarePos(-1, 20));
    EXPECT_EQ(issue.GetBlinkSquares().size(), 34u);
    // Adding squares already there changes nothing.
    const auto key = issue.GetIssueKey();
    // Duplicates must not raise the count or the sums, or the key would change and the same issue
    // would look like a new one.
    issue.AddBlinkSquares({{5, 20}, {-1, 20}});
    EXPECT_EQ(issue.GetIssueKey(), key);
    // The sorted list leads with the smallest square, not with the issue's own square.
    BivoValidationIssueData tents(I::TENT_ADJACENT_TO_ANOTHER_TENT, 2, 2);
    tents.AddBlinkSquares({{3, 3}, {1, 3}});
    EXPECT_EQ(tents.GetBlinkSquares(), (std::vector<SquarePos>{{1, 3}, {2, 2}, {3, 3}}));
    // The square terms still use (2,2), although (1,3) now leads the list. The lines sum to 6 and
    // the columns to 8; 8 times 2^30 is exactly twice 2^32, so the subtraction cancels it and the
    // key is 6391872.
    EXPECT_EQ(tents.GetIssueKey(), 4 + 2 * 32 + 2 * 1024 + 3 * 32768 + 6 * 1048576LL +
                                       8 * 1073741824LL - 4294967296LL * 2);
}

}  // namespace
}  // namespace bivo
