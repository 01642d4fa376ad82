#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "match_screen/match_camera_script.h"
#include "match_screen/match_screen_layout.h"
#include "match_test_support.h"
#include "platform/device/engine.h"
#include "platform/scene/world.h"

namespace bivo::test {
namespace {

// An empty board of the given size (the camera reads only the size and the difficulty).
std::vector<std::string> EmptyRows(int lines, int cols) {
    std::vector<std::string> rows(static_cast<std::size_t>(lines),
                                  std::string(static_cast<std::size_t>(cols), '.'));
    rows[0][0] = 'T';
    rows[0][1] = '#';
    return rows;
}

// A camera script alone on a bare scene, over a match of the given board, on a 540 x 960 screen.
class MatchCameraTest : public ::testing::Test {
protected:
    void Build(int lines, int cols, BivoDifficultyType diff) {
        BivoMatchEnvironment env;
        env.clock = &harness.GetBackend().GetManualClock();
        match =
            BivoCurrentMatch::BuildFromStatic(MatchBoard(EmptyRows(lines, cols), diff, 5), 0, env);
        harness.StartScene([this](Scene& scene) {
            Node& root = scene.CreateRoot("Camera");
            camera = &root.AddBehaviour<BivoMatchCameraScript>();
            bkg = &BuildMatchBackground(root);
        });
        camera->Setup(match.get(), nullptr, &harness.GetEngine().GetCamera(), bkg);
        camera->InitializeCameraCenterMatch();
    }
    float Aspect() const { return 540.0f / 960.0f; }
    Vec3 Pos() { return harness.GetEngine().GetCamera().GetPosition(); }

    HeadlessHarness harness;
    std::unique_ptr<BivoCurrentMatch> match;
    BivoMatchCameraScript* camera = nullptr;
    Node* bkg = nullptr;
};

// How much of the free area shows the board (its squares and counts), and how much of the board
// is in the free area.
struct Shares {
    float ofFreeArea;
    float ofBoard;
};

Shares BoardShares(const BivoMatchCameraScript& camera, const BivoCurrentMatch& match) {
    const Rect free = camera.GetFreeWorldRect();
    const float left = -match.numCols * 0.5f - 1.0f;
    const float right = match.numCols * 0.5f;
    const float bottom = -match.numLines * 0.5f;
    const float top = match.numLines * 0.5f + 1.0f;
    const float w = std::max(0.0f, std::min(right, free.XMax()) - std::max(left, free.x));
    const float h = std::max(0.0f, std::min(top, free.YMax()) - std::max(bottom, free.y));
    return {w * h / (free.width * free.height), w * h / ((right - left) * (top - bottom))};
}

TEST_F(MatchCameraTest, AnEasyBoardOpensWholeAndStaysInTheFreeAreaAtEveryZoom) {
    Build(6, 6, BivoDifficultyType::EASY);
    EXPECT_FLOAT_EQ(camera->GetCameraOrtho(), 7.0f / (2.0f * Aspect()) * 1.05f);
    // Centred on the squares, their counts and the title: x from -4 to 3, y from -3 to 5.
    EXPECT_FLOAT_EQ(Pos().x, -0.5f);
    EXPECT_FLOAT_EQ(Pos().y, 1.0f);
    EXPECT_FLOAT_EQ(camera->boardMaxZoomOut, 20.0f);
    for (const float zoom : {4.0f, 7.0f, 12.0f, 20.0f}) {
        camera->SetCameraZoomToValue(zoom, BivoZoomDragChangeSource::FROM_SYSTEM);
        for (const Vec2 push : {Vec2{100, 0}, Vec2{-100, 0}, Vec2{0, 100}, Vec2{0, -100}}) {
            camera->MoveCameraByDelta(push, BivoZoomDragChangeSource::FROM_WORLD_TOUCH);
            const Shares shares = BoardShares(*camera, *match);
            EXPECT_TRUE(shares.ofFreeArea >= 0.25f || shares.ofBoard >= 0.999f)
                << "zoom " << zoom << ": " << shares.ofFreeArea << " of the free area, "
                << shares.ofBoard << " of the board";
        }
    }
}

TEST_F(MatchCameraTest, AHardBoardOpensOnEightColumnsAndZoomsOutNoFurtherThanTheWidest) {
    Build(12, 12, BivoDifficultyType::HARD);
    // Whole, its squares would be 79 canvas units: too small a tap. Eight columns instead.
    EXPECT_FLOAT_EQ(camera->GetCameraOrtho(), 1920.0f / (2.0f * 128.0f));
    EXPECT_NEAR(camera->GetSquareSizeCanvasUnits(), 128.0f, 1e-3);
    const Rect free = camera->GetFreeWorldRect();
    EXPECT_LE(free.x, -7.0f) << "the row counts are in view";
    EXPECT_GT(free.x, -7.5f) << "just inside the left edge";

    camera->AddDeltaZoomToCamera(100.0f, BivoZoomDragChangeSource::FROM_WORLD_TOUCH);
    EXPECT_FLOAT_EQ(camera->GetCameraOrtho(), camera->boardMaxZoomOut)
        << "no further than the widest";
    EXPECT_GE(BoardShares(*camera, *match).ofBoard, 0.999f) << "the widest shows it all";
    camera->SetCameraZoomToValue(1.0f, BivoZoomDragChangeSource::FROM_WORLD_TOUCH);
    EXPECT_FLOAT_EQ(camera->GetCameraOrtho(), 4.0f) << "never closer than 4";
}

TEST_F(MatchCameraTest, TheWidestZoomShowsTheWholeBoard) {
    const struct {
        int lines;
        float widest;
    } cases[] = {{20, 20.0f}, {33, std::ceil(34.0f / (2.0f * 540.0f / 960.0f) * 1.05f)}};
    for (const auto& c : cases) {
        Build(c.lines, c.lines, BivoDifficultyType::EXTREME);
        EXPECT_FLOAT_EQ(camera->boardMaxZoomOut, c.widest) << c.lines;
        EXPECT_NEAR(camera->GetSquareSizeCanvasUnits(), 128.0f, 1e-3) << c.lines;
    }
}

TEST_F(MatchCameraTest, HoldingAMoveKeepsAtLeastAQuarterOfTheFreeAreaOnTheBoard) {
    Build(12, 12, BivoDifficultyType::HARD);
    camera->SetCameraZoomToValue(4.0f, BivoZoomDragChangeSource::FROM_SYSTEM);
    camera->MoveCameraByDelta({-100.0f, 100.0f}, BivoZoomDragChangeSource::FROM_WORLD_TOUCH);
    EXPECT_FLOAT_EQ(Pos().x, camera->dragScreenCenterMaxX) << "the board follows the finger";
    EXPECT_FLOAT_EQ(Pos().y, camera->dragScreenCenterMinY);
    // The corner of the board in the free area's middle: a quarter of it is board.
    EXPECT_NEAR(BoardShares(*camera, *match).ofFreeArea, 0.25f, 1e-3);
    EXPECT_FLOAT_EQ(camera->GetFreeWorldRect().Center().x, 6.0f);
    EXPECT_FLOAT_EQ(camera->GetFreeWorldRect().Center().y, -6.0f);
    // Zoomed out, the camera comes back inside the new bounds.
    camera->SetCameraZoomToValue(20.0f, BivoZoomDragChangeSource::FROM_SYSTEM);
    EXPECT_GE(BoardShares(*camera, *match).ofBoard, 0.999f);
}

// The room the first view may use: the screen minus the top bar (140 of 1920 canvas units) and
// the advert strip (230), on a portrait phone, a tall phone and a landscape window.
constexpr float TOP_BAR = 140.0f / 1920.0f;
constexpr float BANNER = 230.0f / 1920.0f;

struct FramingCase {
    int lines;
    int cols;
    BivoDifficultyType diff;
    int width;
    int height;
    bool whole = true;  // false: too big to show whole at a comfortable size
};

// Whether the squares, the counts at the left and above and the title fit in the free area; for
// a board shown in part, whether its left and top edges are inside it.
::testing::AssertionResult BoardFitsTheRoom(const BivoMatchCameraScript& camera,
                                            const FramingCase& c) {
    const Rect free = camera.GetFreeWorldRect();
    const float left = -c.cols * 0.5f - 1.0f;
    const float right = c.cols * 0.5f;
    const float top = c.lines * 0.5f + 2.0f;
    const float bottom = -c.lines * 0.5f;
    const float e = 1e-3f;
    if (left < free.x - e || (c.whole && right > free.XMax() + e)) {
        return ::testing::AssertionFailure() << "columns cut: x " << left << ".." << right
                                             << " in room " << free.x << ".." << free.XMax();
    }
    if (top > free.YMax() + e || (c.whole && bottom < free.y - e)) {
        return ::testing::AssertionFailure() << "lines cut: y " << bottom << ".." << top
                                             << " in room " << free.y << ".." << free.YMax();
    }
    if (!c.whole && (right <= free.XMax() && bottom >= free.y)) {
        return ::testing::AssertionFailure() << "shown whole, expected in part";
    }
    return ::testing::AssertionSuccess();
}

TEST(MatchCameraFraming, EveryShippedSizeOpensWholeOrOnComfortableSquares) {
    const FramingCase cases[] = {
        {4, 4, BivoDifficultyType::EASY, 540, 960},
        {8, 8, BivoDifficultyType::MEDIUM, 540, 960},
        {10, 10, BivoDifficultyType::MEDIUM, 540, 960, false},
        {14, 14, BivoDifficultyType::HARD, 540, 960, false},
        {20, 20, BivoDifficultyType::EXTREME, 540, 960, false},
        {33, 33, BivoDifficultyType::INSANE, 540, 960, false},
        {8, 8, BivoDifficultyType::MEDIUM, 1080, 2400},
        {33, 33, BivoDifficultyType::INSANE, 1080, 2400, false},
        {8, 8, BivoDifficultyType::MEDIUM, 960, 540},
        {14, 14, BivoDifficultyType::HARD, 960, 540, false},
        {33, 33, BivoDifficultyType::INSANE, 960, 540, false},
        {16, 16, BivoDifficultyType::HARD, 1920, 1080, false},
        {10, 10, BivoDifficultyType::MEDIUM, 1920, 1080},
        {33, 33, BivoDifficultyType::INSANE, 1920, 1080, false},
    };
    for (const FramingCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.lines << "x" << c.cols << " on " << c.width << "x" << c.height);
        HeadlessHarness harness(c.width, c.height);
        BivoMatchEnvironment env;
        env.clock = &harness.GetBackend().GetManualClock();
        auto match = BivoCurrentMatch::BuildFromStatic(
            MatchBoard(EmptyRows(c.lines, c.cols), c.diff, 5), 0, env);
        BivoMatchCameraScript* camera = nullptr;
        harness.StartScene([&camera](Scene& scene) {
            camera = &scene.CreateRoot("Camera").AddBehaviour<BivoMatchCameraScript>();
        });
        Camera& cam = harness.GetEngine().GetCamera();
        camera->Setup(match.get(), nullptr, &cam, nullptr);
        camera->SetCoveredScreenFractions(TOP_BAR, BANNER);
        camera->InitializeCameraCenterMatch();
        EXPECT_TRUE(BoardFitsTheRoom(*camera, c));
        EXPECT_LE(cam.GetOrthographicSize(), camera->boardMaxZoomOut) << "within the zoom limits";
        if (match->IsZoomAndDragAllowed()) {
            // Counts are 0.45 of a square: at least 49 canvas units, as legible as the bar's text.
            EXPECT_GE(camera->GetSquareSizeCanvasUnits(),
                      BivoMatchCameraScript::COMFORTABLE_SQUARE_CANVAS_UNITS);
        }
    }
}

TEST_F(MatchCameraTest, TheFirstViewFollowsTheAdvertStripUntilTheBoardIsMoved) {
    Build(8, 8, BivoDifficultyType::MEDIUM);
    camera->SetCoveredScreenFractions(TOP_BAR, 0.0f);
    camera->InitializeCameraCenterMatch();
    const Vec3 before = Pos();
    // The strip arrives: the board moves up out of its way (the camera down).
    camera->SetCoveredScreenFractions(TOP_BAR, BANNER);
    EXPECT_LT(Pos().y, before.y);
    EXPECT_TRUE(BoardFitsTheRoom(*camera, {8, 8, BivoDifficultyType::MEDIUM, 540, 960}));
    // Once the player moved the board, the point in the free area's middle stays there.
    camera->SetCameraZoomToValue(5.0f, BivoZoomDragChangeSource::FROM_WORLD_TOUCH);
    camera->MoveCameraByDelta({0.5f, 0.5f}, BivoZoomDragChangeSource::FROM_WORLD_TOUCH);
    const Vec2 middle = camera->GetFreeWorldRect().Center();
    camera->SetCoveredScreenFractions(TOP_BAR, 0.3f);
    EXPECT_NEAR(camera->GetFreeWorldRect().Center().x, middle.x, 1e-4);
    EXPECT_NEAR(camera->GetFreeWorldRect().Center().y, middle.y, 1e-4);
    EXPECT_FLOAT_EQ(camera->GetCameraOrtho(), 5.0f);
}

TEST_F(MatchCameraTest, AResizeFramesTheFirstViewAgainUntilTheBoardIsMoved) {
    // Opened in a landscape window, then turned to portrait: the board, framed by its height at
    // first, would lose columns on both sides if the view stayed as it was.
    harness.GetBackend().SetScreenSize(960, 540);
    harness.Step();
    Build(8, 8, BivoDifficultyType::MEDIUM);
    camera->SetCoveredScreenFractions(TOP_BAR, BANNER);
    camera->InitializeCameraCenterMatch();
    EXPECT_TRUE(BoardFitsTheRoom(*camera, {8, 8, BivoDifficultyType::MEDIUM, 960, 540}));
    harness.GetBackend().SetScreenSize(540, 960);
    harness.Step();
    EXPECT_TRUE(BoardFitsTheRoom(*camera, {8, 8, BivoDifficultyType::MEDIUM, 540, 960}));
    // Once moved by the player, a resize keeps the zoom and only re-clamps the position.
    camera->MoveCameraByDelta({0.5f, 0.0f}, BivoZoomDragChangeSource::FROM_WORLD_TOUCH);
    const float zoom = camera->GetCameraOrtho();
    harness.GetBackend().SetScreenSize(960, 540);
    harness.Step();
    EXPECT_FLOAT_EQ(camera->GetCameraOrtho(), zoom);
    EXPECT_GE(Pos().x, camera->dragScreenCenterMinX);
    EXPECT_LE(Pos().x, camera->dragScreenCenterMaxX);
}

TEST_F(MatchCameraTest, TheBackgroundCoversTheScreenAndFollowsTheCamera) {
    Build(12, 12, BivoDifficultyType::HARD);
    camera->SetCameraZoomToValue(5.0f, BivoZoomDragChangeSource::FROM_SYSTEM);
    EXPECT_FLOAT_EQ(bkg->GetLocalScale().x, 2.0f * 5.0f * (9.0f / 16.0f) * 1.1f);
    // Whatever the window's shape and wherever the camera is, the background's rectangle holds
    // every corner of the screen.
    const struct {
        int width, height;
        float zoom;
        Vec2 position;
    } cases[] = {{540, 960, 5.0f, {1.0f, -2.0f}},
                 {600, 1400, 4.0f, {-3.0f, 2.0f}},
                 {960, 540, 8.0f, {0.0f, 0.0f}},
                 {1080, 1080, 20.0f, {0.5f, 0.5f}}};
    const Camera& cam = harness.GetEngine().GetCamera();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        harness.GetBackend().SetScreenSize(c.width, c.height);
        harness.Step();
        camera->SetCameraZoomToValue(c.zoom, BivoZoomDragChangeSource::FROM_SYSTEM);
        camera->SetCameraPositionNow(c.position, BivoZoomDragChangeSource::FROM_SYSTEM);
        harness.Step();
        const Vec3 centre = bkg->GetLocalPosition();
        EXPECT_FLOAT_EQ(centre.x, cam.GetPosition().x) << "follows the camera";
        EXPECT_FLOAT_EQ(centre.y, cam.GetPosition().y);
        const Vec2 half{bkg->GetSprite()->size.x * bkg->GetLocalScale().x * 0.5f,
                        bkg->GetSprite()->size.y * bkg->GetLocalScale().y * 0.5f};
        const Vec3 low = cam.ScreenToWorld({0.0f, 0.0f});
        const Vec3 high =
            cam.ScreenToWorld({static_cast<float>(c.width), static_cast<float>(c.height)});
        EXPECT_LE(centre.x - half.x, low.x);
        EXPECT_LE(centre.y - half.y, low.y);
        EXPECT_GE(centre.x + half.x, high.x);
        EXPECT_GE(centre.y + half.y, high.y);
    }
}

TEST_F(MatchCameraTest, TheHintMoveFramesTheHintedLineAndThenAnswersFalse) {
    Build(12, 12, BivoDifficultyType::HARD);
    camera->SetCameraZoomToValue(12.0f, BivoZoomDragChangeSource::FROM_SYSTEM);
    const BivoHintData hint{BivoHintType::HINT_OPEN_HORIZ_BLOCK, 2};
    const float targetZoom = std::trunc((2.0f * 13.0f + 8.0f) / 3.0f) / (2.0f * Aspect()) * 1.05f;
    const Vec2 target{match->ConvertSquareColToWorldX(6), match->ConvertSquareLineToWorldY(2)};
    int frames = 0;
    while (frames < 500) {
        harness.Step();  // sets the frame duration
        if (!camera->UpdateAdjustCameraForHint(hint)) {
            break;
        }
        ++frames;
    }
    EXPECT_LT(frames, 500);
    EXPECT_NEAR(camera->GetCameraOrtho(), targetZoom, 0.1f);
    EXPECT_NEAR(Pos().x, target.x, 0.01f);
    EXPECT_NEAR(Pos().y, target.y, 0.01f);
    // Zoom by at most 3 units a second: from 12 to about 10.3 takes some 14 frames at least.
    EXPECT_GE(frames, static_cast<int>((12.0f - targetZoom - 0.1f) / 3.0f * 24.0f));
}

}  // namespace
}  // namespace bivo::test
