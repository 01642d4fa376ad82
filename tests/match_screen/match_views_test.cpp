/*
 * Opens match screens on the headless backend, changes the board or the camera as a player would,
 * and checks the pictures that result: row and column counts, labels, tents, error balloons, link
 * arrows, highlights and floating headers. Input goes in as taps, camera calls or direct calls on
 * a view; frames of 1/24 second then run, and the scene nodes are read back. Most checks need
 * those frames, because colours, scales and visibility change over time, so the waits are part of
 * what is tested. Tests on the shared 6 x 6 board use the fixture; those that need another board
 * or window open their own screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "match_screen/header_square_script.h"
#include "match_screen/inner_square_script.h"
#include "match_screen/match_camera_script.h"
#include "match_screen/match_screen_script.h"
#include "match_test_support.h"
#include "platform/device/engine.h"

namespace bivo::test {
namespace {

// Row 1 needs no tent, row 2 two; column 0 needs two.
const std::vector<std::string> kBoard = {
    "#T....", "......", "#T.#T.", "......", "....#.", "....T.",
};

// Gives each test its own screen on kBoard, so squares tapped in one test cannot show up in the
// next. Squares are addressed from zero: the trees are at (0,1), (2,1), (2,4) and (5,4), and the
// answer's tents at (0,0), (2,0), (2,3) and (4,4).
class MatchViewsTest : public ::testing::Test {
protected:
    // The wait belongs here because taps count only once the board has appeared; a test that
    // tapped earlier would lose its input.
    void SetUp() override {
        screen.Open(MatchBoard(kBoard));
        screen.WaitForBoard();
    }
    BivoMatchScreenScript& S() { return screen.Screen(); }
    // Dereferences the looked-up script directly, so the line and column must lie on the board.
    BivoInnerSquareScript& View(int l, int c) { return *S().GetInnerSquareScript(l, c); }
    // Reads the fixed count beside the board, not its floating twin, which is a separate node with
    // its own text.
    TextRenderer& RowCount(int line) {
        return *S().GetHeaderLinesSquares()[static_cast<std::size_t>(line)]
                    ->linkTentsCountText->GetText();
    }
    TextRenderer& ColCount(int col) {
        return *S().GetHeaderColsSquares()[static_cast<std::size_t>(col)]
                    ->linkTentsCountText->GetText();
    }
    // Goes through real taps, so the square passes through the states in between: UNKNOWN to TENT
    // takes two taps and sets GRASS on the way. The target must be one that tapping reaches, or
    // the loop never ends. A square already in the target state gets no tap.
    void SetState(int l, int c, BivoSquareState target) {
        while (screen.State(l, c) != target) {
            screen.TapSquare(l, c);
        }
        // Lets the tap's animations run on before a test reads colours or balloons.
        screen.H().StepSeconds(0.6);
    }

    // Built anew for each test along with the fixture; the references handed out by the helpers
    // above are good only while its engine is open.
    MatchScreenHarness screen;
};

// Walks one count through its three colours. Row 1 needs no tent, yet it starts neutral and bold,
// since zero tents out of zero proves nothing while its squares are unknown.
TEST_F(MatchViewsTest, CountsShowHowFarARowIsFromItsNumber) {
    EXPECT_EQ(RowCount(1).text, "0");
    EXPECT_EQ(RowCount(1).color, BivoHeaderSquareScript::COLOR_NEUTRAL_TENTS);
    EXPECT_TRUE(RowCount(1).bold);
    for (int c = 0; c < 6; ++c) {
        SetState(1, c, BivoSquareState::GRASS);
    }
    // The text is the same "0" as before; only the colour and the weight tell that the row is now
    // settled.
    EXPECT_EQ(RowCount(1).text, "0");
    EXPECT_EQ(RowCount(1).color, BivoHeaderSquareScript::COLOR_CORRECT_TENTS);
    EXPECT_FALSE(RowCount(1).bold);

    // The first tent turns the plain "2" into "1/2", placed over needed.
    SetState(2, 0, BivoSquareState::TENT);
    EXPECT_EQ(RowCount(2).text, "1/2");
    EXPECT_EQ(RowCount(2).color, BivoHeaderSquareScript::COLOR_NEUTRAL_TENTS);
    SetState(2, 3, BivoSquareState::TENT);
    // The third tent goes over the needed two. Square (2,2) is still unknown, so it is the excess
    // that turns the count red, not a row with nothing left to fill.
    SetState(2, 5, BivoSquareState::TENT);
    EXPECT_EQ(RowCount(2).text, "3/2");
    EXPECT_EQ(RowCount(2).color, BivoHeaderSquareScript::COLOR_INCORRECT_TENTS);
    EXPECT_TRUE(S().IsAnyHeaderIncorrect());
}

// Covers the opposite error to too many tents. Column 0 holds no tree, so one tent and five grass
// marks fill it; it needs two tents and has one, and no square is left for the other.
TEST_F(MatchViewsTest, AColumnWithNoUnknownSquareLeftAndTooFewTentsTurnsRed) {
    SetState(0, 0, BivoSquareState::TENT);
    for (int l = 1; l < 6; ++l) {
        SetState(l, 0, BivoSquareState::GRASS);
    }
    EXPECT_EQ(ColCount(0).text, "1/2");
    EXPECT_EQ(ColCount(0).color, BivoHeaderSquareScript::COLOR_INCORRECT_TENTS);
}

TEST_F(MatchViewsTest, TheRowLabelNamesTheRowAndMovesLeftAsTheCountGrows) {
    BivoHeaderSquareScript& header = *S().GetHeaderLinesSquares()[2];
    // Headers are indexed from zero while the labels count from one, so index 2 reads "#3".
    EXPECT_EQ(header.linkHeaderSeqNumText->GetText()->text, "#3");
    const float before = header.linkHeaderSeqNumText->GetLocalPosition().x;
    SetState(2, 0, BivoSquareState::TENT);
    // The label makes room for the wider count: "2" becoming "1/2" shifts it by 0.2 units,
    // measured from its own earlier place so that the test does not depend on the layout.
    EXPECT_NEAR(header.linkHeaderSeqNumText->GetLocalPosition().x, before - 0.2f, 1e-5)
        << "from 2 to 1/2";
    EXPECT_FALSE(S().GetFloatingHeaderLinesSquares()[2]->linkHeaderSeqNumText->IsActiveSelf());
}

TEST_F(MatchViewsTest, TheRowLabelsFadeOutOnceNothingAsksForThem) {
    BivoHeaderSquareScript& header = *S().GetHeaderLinesSquares()[0];
    // Both reasons to show the labels are on at the start; the issue reason is cleared by the
    // first periodic check, the drag reason by the end of a drag.
    EXPECT_FALSE(S().IsHeaderSeqNumShownForIssue());
    // With the issue reason already off, clearing the drag reason leaves nothing to hold the
    // labels, and the fade begins.
    S().SetHeaderSeqNumShownForDrag(false);
    // Two frames are about 0.083 seconds: the label must have begun to fade but lost less than a
    // tenth of its opacity, which rules out a sudden cut.
    screen.H().Step(2);
    EXPECT_LT(header.linkHeaderSeqNumText->GetText()->color.a, 1.0f);
    EXPECT_GT(header.linkHeaderSeqNumText->GetText()->color.a, 0.9f);
    screen.H().StepSeconds(1.1);
    EXPECT_FALSE(header.linkHeaderSeqNumText->IsActiveSelf());
    // Coming back is not a fade: one frame after a reason returns, the label is active and fully
    // opaque.
    S().SetHeaderSeqNumShownForDrag(true);
    screen.H().Step();
    EXPECT_TRUE(header.linkHeaderSeqNumText->IsActiveSelf());
    EXPECT_FLOAT_EQ(header.linkHeaderSeqNumText->GetText()->color.a, 1.0f);
}

// A sequence label is drawn only when its type is large enough to read: 12 CSS pixels on a
// 412 x 915 phone, 16 pixels in a 540 x 960 window, 18 on a 1920 x 1080 screen (a 33 x 33 board
// seen whole would make it 3 pixels high). Each window is tried just above and just below.
TEST(MatchViewsLabels, ASequenceLabelIsDrawnOnlyWhenItIsLargeEnoughToRead) {
    // The limit is given per window because it does not grow in step with the height: 1080 pixels
    // of height ask for 18, yet 960 ask for about 16.
    const struct {
        int width, height;
        float legiblePixels;
    } windows[] = {{412, 915, 12.2f}, {540, 960, 16.2f}, {1920, 1080, 18.0f}};
    for (const auto& w : windows) {
        MatchScreenHarness screen(1.0 / 24.0, w.width, w.height);
        std::vector<std::string> rows(33, std::string(33, '.'));
        rows[0][0] = 'T';
        rows[0][1] = '#';
        screen.Open(MatchBoard(rows, BivoDifficultyType::INSANE, 4));
        screen.WaitForBoard();
        BivoMatchScreenScript& s = screen.Screen();
        // Keeps a reason to show the labels switched on, so a hidden label can only be due to its
        // size.
        s.SetHeaderSeqNumShownForDrag(true);
        BivoMatchCameraScript& camera = *s.cameraScript;
        Node& label = *s.GetHeaderLinesSquares()[5]->linkHeaderSeqNumText;
        // The zoom at which the label's type is `pixels` high.
        const auto zoomFor = [&](float pixels) {
            // The zoom is half the height of the view in world units, so type of size s is s *
            // height / (2 * zoom) pixels high; this solves that for the zoom. Type of size 0.3 in
            // a window 960 high is 16 pixels at zoom 0.3 * 960 / 32 = 9. A larger zoom value means
            // smaller type.
            return label.GetText()->size * static_cast<float>(w.height) / (2.0f * pixels);
        };
        const struct {
            float zoom;
            bool drawn;
        } cases[] = {
            {camera.boardMaxZoomOut, false},
            {zoomFor(w.legiblePixels * 0.97f), false},
            {zoomFor(w.legiblePixels * 1.03f), true},
            {camera.boardMinZoomIn, true},
        };
        for (const auto& c : cases) {
            camera.SetCameraZoomToValue(c.zoom, BivoZoomDragChangeSource::FROM_SLIDER);
            // Over the top-left corner, where the row counts stand fixed beside the board.
            camera.SetCameraPositionNow({-100.0f, 100.0f}, BivoZoomDragChangeSource::FROM_SLIDER);
            screen.H().Step();
            // The next check reads only the label's own flag, which says nothing about its parent,
            // so the row header itself must first be known to be on the screen.
            ASSERT_TRUE(s.GetHeaderLinesSquares()[5]->GetNode().IsActiveInHierarchy());
            EXPECT_EQ(label.IsActiveSelf(), c.drawn)
                << w.width << " x " << w.height << ", zoom " << c.zoom;
        }
    }
}

// The first view of a board whose squares are a comfortable tap shows the labels at a size that
// reads on a phone, and the counts beside the board stand on a plain patch of the meadow's green
// (its tufts and flowers would run into the digits); a floating count keeps its darker backdrop.
TEST(MatchViewsLabels, OnAPhoneTheFirstViewShowsReadableLabelsOnPlainCounts) {
    for (const int side : {4, 7, 10}) {
        MatchScreenHarness screen(1.0 / 24.0, 412, 915);
        std::vector<std::string> rows(static_cast<std::size_t>(side), std::string(side, '.'));
        rows[0][0] = 'T';
        rows[0][1] = '#';
        screen.Open(MatchBoard(rows, BivoDifficultyType::MEDIUM, 1));
        screen.WaitForBoard();
        BivoMatchScreenScript& s = screen.Screen();
        s.SetHeaderSeqNumShownForDrag(true);
        screen.H().Step();
        const float zoom = screen.H().GetEngine().GetCamera().GetOrthographicSize();
        // Takes the last header of each side, the row and the column with the highest number.
        for (const auto* headers : {&s.GetHeaderLinesSquares(), &s.GetHeaderColsSquares()}) {
            const BivoHeaderSquareScript& header = *headers->back();
            const Node& label = *header.linkHeaderSeqNumText;
            ASSERT_TRUE(label.IsActiveSelf()) << side << " x " << side;
            // The same conversion as in the test above, with the zoom the screen chose for itself
            // rather than one set by the test.
            EXPECT_GE(label.GetText()->size * 915.0f / (2.0f * zoom), 12.0f)
                << side << " x " << side << ": the label's type in CSS pixels";
            const Node* backdrop = header.GetNode().FindChild("HeaderBkg");
            ASSERT_NE(backdrop, nullptr);
            EXPECT_TRUE(backdrop->IsActiveSelf());
            // The fixed backdrop takes the board's own background colour at 0.9 opacity, so it
            // must follow the palette if that changes.
            EXPECT_EQ(backdrop->GetSprite()->color, s.GetPalette().boardBkg.WithAlpha(0.9f));
        }
        // Only the colour is checked here; the floating row need not be showing in this first
        // view.
        const Node* floating =
            s.GetFloatingHeaderLinesSquares()[0]->GetNode().FindChild("HeaderBkg");
        ASSERT_NE(floating, nullptr);
        EXPECT_EQ(floating->GetSprite()->color, s.GetPalette().headerBackdrop);
    }
}

// IsHeaderIncorrect tells what the header shows, not what the count is: the row holds three tents
// for two throughout, and still the answer is false while the flash runs.
TEST_F(MatchViewsTest, AFlashShowsTheNeutralColourForTwoSecondsOnlyWhileItsIssueIsShown) {
    SetState(2, 0, BivoSquareState::TENT);
    SetState(2, 3, BivoSquareState::TENT);
    SetState(2, 5, BivoSquareState::TENT);
    BivoHeaderSquareScript& header = *S().GetHeaderLinesSquares()[2];
    ASSERT_TRUE(header.IsHeaderIncorrect());
    // The issue names row 2 and has -1 for the column, as it concerns a whole row. It has to be
    // the current one before the flash ends, since that decides whether the red returns.
    S().SetCurrentShowingValidationIssue(std::make_shared<BivoValidationIssueData>(
        BivoValidationIssueType::TENTS_WRONG_NUMBER_ON_LINE, 2, -1));
    header.StartAnimHighlightHeaderValidationWrongNumber();
    EXPECT_FALSE(header.IsHeaderIncorrect());
    // 1.9 and then 0.2 more seconds put one reading just before the two-second end and one just
    // after it.
    screen.H().StepSeconds(1.9);
    EXPECT_FALSE(header.IsHeaderIncorrect());
    screen.H().StepSeconds(0.2);
    EXPECT_TRUE(header.IsHeaderIncorrect()) << "its issue is shown: back to red";

    // Without a current issue the end of the flash does not bring the red back, although the count
    // is as wrong as before.
    S().SetCurrentShowingValidationIssue(nullptr);
    header.StartAnimHighlightHeaderTutorial();
    screen.H().StepSeconds(2.2);
    EXPECT_FALSE(header.IsHeaderIncorrect()) << "stays neutral until the row changes";
}

TEST_F(MatchViewsTest, APlacedTentPopsRestsAndSettlesAndARemovedOneShrinksAway) {
    BivoInnerSquareScript& view = View(3, 3);
    screen.TapSquare(3, 3);
    screen.H().StepSeconds(0.5);
    screen.TapSquare(3, 3);  // tent
    // The scale is sampled after each of 24 frames, one second in all. Looking only at the end
    // would find 1.0 and miss the overshoot to 1.1.
    float peak = 0.0f;
    for (int i = 0; i < 24; ++i) {
        screen.H().Step();
        peak = std::max(peak, view.linkLayerTent->GetLocalScale().x);
    }
    EXPECT_FLOAT_EQ(peak, 1.1f);
    EXPECT_FLOAT_EQ(view.linkLayerTent->GetLocalScale().x, 1.0f);
    EXPECT_TRUE(view.linkLayerTent->IsActiveSelf());
    screen.TapSquare(3, 3);  // unknown again
    screen.H().StepSeconds(0.4);
    EXPECT_FALSE(view.linkLayerTent->IsActiveSelf());
    // The tent shrinks to 0.2 and is then switched off, so a hidden tent keeps that scale rather
    // than zero.
    EXPECT_FLOAT_EQ(view.linkLayerTent->GetLocalScale().x, 0.2f);
}

// However fast a square is tapped, once its animations are over its picture is what the board
// holds: the background colour, the tent shown or not, at full size or gone.
TEST_F(MatchViewsTest, QuickTapsOnOneSquareEndWithThePictureOfTheBoard) {
    // Each case uses its own column of row 3, which has no tree. The six cases fill the six
    // columns, so a seventh would need another row or a wider board.
    struct Case {
        int taps;
        int framesBetween;  // from one press to the next (a tap is a press and a release frame)
    };
    const Case cases[] = {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {3, 3}, {5, 2}};
    const BivoSquareState cycle[] = {BivoSquareState::UNKNOWN, BivoSquareState::GRASS,
                                     BivoSquareState::TENT};
    int square = 0;
    for (const Case& c : cases) {
        const int l = 3;
        const int col = square++;  // a fresh square each time
        for (int t = 0; t < c.taps; ++t) {
            screen.TapSquare(l, col);
            // The tap has already used two frames, so a gap of 2 adds none and a gap of 3 adds
            // one. The gap must not be below 2.
            screen.H().Step(c.framesBetween - 2);
        }
        screen.H().StepSeconds(3.0);
        const std::string name =
            std::to_string(c.taps) + " taps " + std::to_string(c.framesBetween) + " frames apart";
        const BivoSquareState state = screen.State(l, col);
        // Three taps bring a square back to where it began, so the remainder picks the state: 4
        // taps leave 1, GRASS, and 5 leave 2, TENT. This checks that no quick tap was lost before
        // the picture is judged.
        ASSERT_EQ(state, cycle[c.taps % 3]) << name;
        BivoInnerSquareScript& view = View(l, col);
        // A tent stands on the grass colour, so TENT and GRASS share one background.
        const bool grassLike = state != BivoSquareState::UNKNOWN;
        EXPECT_EQ(view.bkgColorState,
                  grassLike ? BivoBkgColorState::GRASS : BivoBkgColorState::UNKNOWN)
            << name;
        EXPECT_EQ(view.linkLayerBkgImage->color,
                  BivoInnerSquareScript::GetColorOfState(
                      grassLike ? BivoBkgColorState::GRASS : BivoBkgColorState::UNKNOWN, 0.0f))
            << name;
        EXPECT_EQ(view.linkLayerTent->IsActiveSelf(), state == BivoSquareState::TENT) << name;
        if (state == BivoSquareState::TENT) {
            EXPECT_FLOAT_EQ(view.linkLayerTent->GetLocalScale().x, 1.0f) << name;
        }
    }
}

TEST_F(MatchViewsTest, BalloonsMarkTouchingTentsLonelyTentsAndBoxedInTrees) {
    // Gives the sprite's name, or an empty text when the balloon is hidden, so one comparison
    // covers both visibility and picture.
    auto balloon = [&](int l, int c) -> std::string {
        Node* layer = View(l, c).linkLayerErrorBalloon;
        return layer->IsActiveSelf() ? layer->GetSprite()->sprite : "";
    };
    // The tree at (2,4) is only diagonal to this square, and a diagonal tree does not count as a
    // neighbour.
    SetState(3, 3, BivoSquareState::TENT);  // no tree next to it
    EXPECT_EQ(balloon(3, 3), "balloon_missing_tree.svg");
    // This tent has its tree below it at (5,4), so touching is its only error, while (3,3) has two
    // errors and shows the touching one.
    SetState(4, 4, BivoSquareState::TENT);  // diagonal to (3, 3): touching wins
    EXPECT_EQ(balloon(3, 3), "balloon_adjacent.svg");
    EXPECT_EQ(balloon(4, 4), "balloon_adjacent.svg");
    SetState(4, 4, BivoSquareState::UNKNOWN);
    SetState(3, 3, BivoSquareState::UNKNOWN);
    EXPECT_EQ(balloon(3, 3), "");

    // The tree at (5, 4) with grass all around it misses its tent.
    SetState(4, 4, BivoSquareState::GRASS);
    // With (4,4) already grass, these two close the remaining sides; the fourth side is the
    // board's bottom edge, so three marks are enough.
    SetState(5, 3, BivoSquareState::GRASS);
    SetState(5, 5, BivoSquareState::GRASS);
    EXPECT_EQ(balloon(5, 4), "balloon_missing_tent.svg");
    // One side open again is enough to clear the balloon, as the tent could still go there.
    SetState(5, 5, BivoSquareState::UNKNOWN);
    EXPECT_EQ(balloon(5, 4), "");
    // A value outside the known balloon types must throw rather than yield some picture.
    EXPECT_THROW(View(0, 0).GetBallonSprite(static_cast<BivoSquareErrorBalloonType>(7)),
                 std::out_of_range);
}

TEST(MatchViewsSharedTentTest, ATreeLeftWithoutATentOfItsOwnShowsItsBalloon) {
    // The answer pairs each tree with its own tent; the position below meets every count, no
    // tents touch and every tent and tree has the other beside it, but trees (3,2) and (4,1)
    // share their only tent (4,2) while (1,0) has two.
    MatchScreenHarness screen;
    // The answer's tents are (0,0), (2,2), (2,4) and (4,0). The taps below put (2,0) and (4,2) in
    // place of (2,2) and (4,0), which leaves every row and column total the same.
    screen.Open(MatchBoard({"#....", "T....", "..#T#", "..T..", "#T..."}));
    screen.WaitForBoard();
    const auto balloon = [&](int l, int c) -> std::string {
        Node* layer = screen.Screen().GetInnerSquareScript(l, c)->linkLayerErrorBalloon;
        return layer->IsActiveSelf() ? layer->GetSprite()->sprite : "";
    };
    for (const auto& [l, c] : {std::pair{0, 0}, {2, 0}, {2, 4}, {4, 2}}) {
        // Two taps take a square from UNKNOWN through GRASS to TENT.
        screen.TapSquare(l, c);
        screen.TapSquare(l, c);
    }
    screen.H().StepSeconds(1.0);
    // All counts are met here, so this shows that matching totals alone do not finish the game.
    ASSERT_FALSE(screen.Match().hasFinished);
    // Of the two trees that share tent (4,2), only one is marked; tree (3,2) is taken as the one
    // served.
    EXPECT_EQ(balloon(4, 1), "balloon_shared_tent.svg");
    EXPECT_EQ(balloon(3, 2), "");
    EXPECT_EQ(balloon(1, 0), "");
    ASSERT_FALSE(screen.Match().activeValidationIssues.empty());
    EXPECT_EQ(screen.Match().activeValidationIssues.back()->issueType,
              BivoValidationIssueType::TREE_WITHOUT_OWN_TENT);
    screen.TapSquare(2, 0);  // TENT -> UNKNOWN: one tent short, nothing to pair yet
    screen.H().StepSeconds(1.0);
    EXPECT_EQ(balloon(4, 1), "");
}

TEST_F(MatchViewsTest, TheLinkArrowPointsFromTheTreeToItsTent) {
    BivoInnerSquareScript& tree = View(2, 1);
    EXPECT_FALSE(tree.linkLayerLink->IsActiveSelf());
    SetState(2, 0, BivoSquareState::TENT);
    screen.TapSquare(2, 1);  // links to the only tent next to it, on the left
    screen.H().Step();
    EXPECT_TRUE(tree.linkLayerLink->IsActiveSelf());
    // The angle is 180 for a tent on the left and, further down, 90 for one above, so turns run
    // counter-clockwise from an arrow pointing right.
    EXPECT_FLOAT_EQ(tree.linkLayerLink->GetLocalRotation(), 180.0f);
    EXPECT_EQ(tree.linkLayerLink->GetSprite()->color, (Color{1.0f, 1.0f, 0.0f, 0.9f}));
    screen.H().StepSeconds(0.4);
    screen.TapSquare(2, 1);  // no further tent: unlinked
    screen.H().Step();
    EXPECT_FALSE(tree.linkLayerLink->IsActiveSelf());

    // A second tree and direction, so that a fixed angle could not pass.
    SetState(4, 4, BivoSquareState::TENT);
    screen.TapSquare(5, 4);  // the tent above
    screen.H().Step();
    EXPECT_FLOAT_EQ(View(5, 4).linkLayerLink->GetLocalRotation(), 90.0f);
}

TEST_F(MatchViewsTest, AValidationPulseRisesAndFallsWithin0_7Seconds) {
    BivoInnerSquareScript& view = View(3, 3);
    view.RefreshActivateHighlightSquareForValidationError();
    float peak = 0.0f;
    int frames = 0;
    // A negative time means no pulse is running. The limit of 48 frames, two seconds, makes a
    // pulse that never ends fail the test instead of hanging it.
    while (view.highlightSquareTime >= 0.0f && frames < 48) {
        screen.H().Step();
        peak = std::max(peak, view.highlightSquareAnimFactor);
        ++frames;
        // On the frame that ends the pulse the square may already have its normal colour, so the
        // highlight is asked for only while time is still running.
        if (view.highlightSquareTime >= 0.0f) {
            EXPECT_EQ(view.bkgColorState, BivoBkgColorState::HIGHLIGHT);
        }
    }
    EXPECT_FLOAT_EQ(peak, 1.0f);
    // 0.7 seconds is 16.8 frames, and the pulse can end only on a whole one; the tolerance accepts
    // 15 to 19 frames.
    EXPECT_NEAR(frames / 24.0f, 0.7f, 0.1f);
    EXPECT_EQ(view.bkgColorState, BivoBkgColorState::UNKNOWN);
}

TEST(MatchWaveTest, TheBoardAppearsInADiagonalWaveFromTheTopLeft) {
    std::vector<std::string> rows(10, std::string(10, '.'));
    rows[0][0] = 'T';
    rows[0][1] = '#';
    MatchScreenHarness screen;
    // There is no wait for the board here, as that would run past the wave this test looks at.
    screen.Open(MatchBoard(rows));
    BivoMatchScreenScript& s = screen.Screen();
    // The delay grows by 0.037 seconds for each step right or down: (9,9) is 18 steps away and
    // waits about 0.67 seconds.
    EXPECT_NEAR(s.GetInnerSquareScript(9, 9)->GetDelayForMatchLoad(), 18 * 0.037f, 1e-5);
    EXPECT_FLOAT_EQ(s.GetInnerSquareScript(0, 0)->GetDelayForMatchLoad(), 0.0f);
    screen.H().StepSeconds(0.3);
    // Square (1,1) waits only 2 * 0.037 = 0.074 seconds, so at 0.3 seconds it has appeared.
    EXPECT_EQ(s.GetInnerSquareScript(1, 1)->bkgColorState, BivoBkgColorState::UNKNOWN);
    EXPECT_EQ(s.GetInnerSquareScript(9, 9)->bkgColorState, BivoBkgColorState::HIDDEN)
        << "the far corner is still to come";
    screen.H().StepSeconds(0.6);
    EXPECT_EQ(s.GetInnerSquareScript(9, 9)->bkgColorState, BivoBkgColorState::UNKNOWN);
    // The clock is now past 1.1 seconds. From here the delay is zero even for the far corner, so
    // later changes to a square are not held back.
    screen.H().StepSeconds(0.2);
    EXPECT_FLOAT_EQ(s.GetInnerSquareScript(9, 9)->GetDelayForMatchLoad(), 0.0f)
        << "no delay after the first second";
}

TEST(MatchFloatingHeadersTest, ZoomingInBringsTheCountsToTheScreensEdgeAndOutPutsThemBack) {
    const std::vector<std::string> rows = {
        "#T..........", "............", "............", "............",
        "............", "............", "............", "............",
        "............", "............", "............", "............",
    };
    MatchScreenHarness screen;
    screen.Open(MatchBoard(rows, BivoDifficultyType::HARD, 2));
    screen.WaitForBoard();
    BivoMatchScreenScript& s = screen.Screen();
    BivoMatchCameraScript& camera = *s.cameraScript;

    camera.SetCameraZoomToValue(camera.boardMaxZoomOut, BivoZoomDragChangeSource::FROM_SYSTEM);
    EXPECT_TRUE(s.GetHeaderLinesSquares()[0]->GetNode().IsActiveSelf());
    EXPECT_FALSE(s.GetFloatingHeaderLinesSquares()[0]->GetNode().IsActiveSelf());
    EXPECT_FALSE(s.IsFloatingColHeadersShown());

    // At zoom 4 the view is 8 units high and, in a 540 x 960 window, 4.5 wide. Centred on the
    // board it reaches from -2.25 to 2.25, while the fixed counts stand left of -6, so the
    // floating ones must take over.
    camera.SetCameraZoomToValue(4.0f, BivoZoomDragChangeSource::FROM_SYSTEM);
    camera.SetCameraPositionNow({0.0f, 0.0f}, BivoZoomDragChangeSource::FROM_SYSTEM);
    screen.H().Step();
    EXPECT_FALSE(s.GetHeaderLinesSquares()[0]->GetNode().IsActiveSelf());
    ASSERT_TRUE(s.GetFloatingHeaderLinesSquares()[0]->GetNode().IsActiveSelf());
    const Camera& cam = screen.H().GetEngine().GetCamera();
    const float leftEdge = cam.ScreenToWorld({0.0f, 0.0f}).x;
    // With the left edge at -2.25, the floating counts stand at -1.75.
    EXPECT_NEAR(s.GetFloatingHeaderLinesSquares()[3]->GetNode().GetLocalPosition().x,
                leftEdge + 0.5f, 1e-4)
        << "half a square in from the left edge";
    EXPECT_TRUE(s.IsFloatingColHeadersShown());
    // The y axis points up, so a smaller y means the floating column counts have come down from
    // their fixed place to the screen's edge.
    EXPECT_LT(s.GetFloatingHeaderColsSquares()[0]->GetNode().GetLocalPosition().y,
              s.GetHeaderColsSquares()[0]->originalPosY);

    // Where the two bands of floating counts cross, a blank cell covers both.
    Node& corner = *s.linkFloatingHeadersCorner;
    ASSERT_TRUE(corner.IsActiveSelf());
    EXPECT_FLOAT_EQ(corner.GetLocalPosition().x, s.GetFloatingLineX());
    EXPECT_FLOAT_EQ(corner.GetLocalPosition().y, s.GetFloatingColY());
    // A smaller z is nearer to the camera.
    EXPECT_LT(corner.GetWorldPosition().z,
              s.GetFloatingHeaderColsSquares()[0]->GetNode().GetWorldPosition().z)
        << "drawn in front of the floating headers";

    // At the top of the board the column counts are back in their places: no crossing.
    camera.SetCameraPositionNow({0.0f, 100.0f}, BivoZoomDragChangeSource::FROM_SYSTEM);
    screen.H().Step();
    ASSERT_FALSE(s.IsFloatingColHeadersShown());
    // The row counts still float at the top of the board: the two bands switch independently, and
    // the corner needs both.
    ASSERT_TRUE(s.GetFloatingHeaderLinesSquares()[0]->GetNode().IsActiveSelf());
    EXPECT_FALSE(corner.IsActiveSelf());

    camera.SetCameraZoomToValue(camera.boardMaxZoomOut, BivoZoomDragChangeSource::FROM_SYSTEM);
    screen.H().Step();
    EXPECT_TRUE(s.GetHeaderLinesSquares()[0]->GetNode().IsActiveSelf());
    EXPECT_FALSE(s.GetFloatingHeaderLinesSquares()[0]->GetNode().IsActiveSelf());
    EXPECT_FALSE(corner.IsActiveSelf());
}

TEST(MatchFloatingHeadersTest, AWindowResizeRePlacesTheFloatingCountsTheBoundsAndTheBackground) {
    const std::vector<std::string> rows = {
        "#T..........", "............", "............", "............",
        "............", "............", "............", "............",
        "............", "............", "............", "............",
    };
    MatchScreenHarness screen;
    screen.Open(MatchBoard(rows, BivoDifficultyType::HARD, 2));
    screen.WaitForBoard();
    BivoMatchScreenScript& s = screen.Screen();
    BivoMatchCameraScript& camera = *s.cameraScript;
    camera.SetCameraZoomToValue(4.0f, BivoZoomDragChangeSource::FROM_SYSTEM);
    camera.SetCameraPositionNow({0.0f, 0.0f}, BivoZoomDragChangeSource::FROM_SYSTEM);
    screen.H().Step();
    ASSERT_TRUE(s.GetFloatingHeaderLinesSquares()[0]->GetNode().IsActiveSelf());
    // The reference is kept over the resizes, so each pass reads the same camera with the window's
    // new shape.
    const Camera& cam = screen.H().GetEngine().GetCamera();

    // Wider, then shorter: nothing moves the camera, yet everything tied to the edges follows.
    const struct { int width, height; } sizes[] = {{720, 960}, {720, 800}, {540, 960}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        // Only the window changes; the single frame after it has to be enough for the screen to
        // notice and lay itself out again.
        screen.H().GetBackend().SetScreenSize(size.width, size.height);
        screen.H().Step();
        const float aspect = static_cast<float>(size.width) / static_cast<float>(size.height);
        const float leftEdge = cam.ScreenToWorld({0.0f, 0.0f}).x;
        // At zoom 4 the left edge is at -4 times the aspect: -3 for 720 x 960, -3.6 for 720 x 800
        // and -2.25 for 540 x 960.
        EXPECT_NEAR(s.GetFloatingHeaderLinesSquares()[3]->GetNode().GetLocalPosition().x,
                    leftEdge + 0.5f, 1e-4)
            << "half a square in from the new left edge";
        // The row counts' left edge (x = -7) may come as far as the free area's middle.
        EXPECT_NEAR(camera.dragScreenCenterMinX, -7.0f, 1e-4);
        // The background is as wide as the view plus a tenth, and never narrower than a 9:16
        // window needs. At 720 x 960 that is 8 * 0.75 * 1.1 = 6.6, and at 540 x 960 it is 4.95.
        EXPECT_NEAR(s.linkMatchBkg->GetLocalScale().x,
                    2.0f * 4.0f * std::max(aspect, 9.0f / 16.0f) * 1.1f, 1e-4);
    }
}

}  // namespace
}  // namespace bivo::test
