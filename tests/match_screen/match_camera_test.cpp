#include <gtest/gtest.h>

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

TEST_F(MatchCameraTest, AnEasyBoardShowsAllItsColumnsAndPinsXOnceTheViewIsWide) {
    Build(6, 6, BivoDifficultyType::EASY);
    EXPECT_FLOAT_EQ(camera->GetCameraOrtho(), 7.0f / (2.0f * Aspect()) * 1.05f);
    // Centred on the squares, their counts and the title: x from -4 to 3, y from -3 to 5.
    EXPECT_FLOAT_EQ(Pos().x, -0.5f);
    EXPECT_FLOAT_EQ(Pos().y, 1.0f);
    EXPECT_FLOAT_EQ(camera->boardMaxZoomOut, 20.0f);

    // The x range collapses to 0 exactly when 3 + 5 - w < 0.5 (w = zoom x aspect).
    const struct {
        float zoom;
        bool pinned;
    } cases[] = {{4.0f, false}, {12.0f, false}, {13.5f, true}, {20.0f, true}};
    for (const auto& c : cases) {
        camera->SetCameraZoomToValue(c.zoom, BivoZoomDragChangeSource::FROM_SYSTEM);
        const float w = c.zoom * Aspect();
        EXPECT_EQ(!camera->IsHorizDragBarVisible(), c.pinned) << "zoom " << c.zoom;
        if (c.pinned) {
            EXPECT_FLOAT_EQ(camera->dragScreenCenterMinX, 0.0f);
            EXPECT_FLOAT_EQ(Pos().x, 0.0f);
        } else {
            EXPECT_FLOAT_EQ(camera->dragScreenCenterMinX, -(3.0f + 5.0f - w));
        }
    }
}

TEST_F(MatchCameraTest, AHardBoardStartsWholeAndWidensItsBoundsWhenSeenFromFar) {
    Build(12, 12, BivoDifficultyType::HARD);
    EXPECT_FLOAT_EQ(camera->GetCameraOrtho(), 13.0f / (2.0f * Aspect()) * 1.05f);
    // Seen whole, the half-width is past 6: the bounds have their extra 5 units already.
    EXPECT_FLOAT_EQ(camera->dragScreenCenterMinX,
                    -(6.0f + 5.0f - camera->GetCameraOrtho() * Aspect()) - 5.0f);

    camera->AddDeltaZoomToCamera(100.0f, BivoZoomDragChangeSource::FROM_WORLD_TOUCH);
    EXPECT_FLOAT_EQ(camera->GetCameraOrtho(), camera->boardMaxZoomOut)
        << "no further than the widest";

    const float zoomW6 = 6.0f / Aspect();
    camera->SetCameraZoomToValue(zoomW6 - 0.01f, BivoZoomDragChangeSource::FROM_SLIDER);
    EXPECT_NEAR(camera->dragScreenCenterMinX, -(11.0f - (zoomW6 - 0.01f) * Aspect()), 1e-4);
    camera->SetCameraZoomToValue(zoomW6 + 0.01f, BivoZoomDragChangeSource::FROM_SLIDER);
    EXPECT_NEAR(camera->dragScreenCenterMinX, -(11.0f - (zoomW6 + 0.01f) * Aspect()) - 5.0f, 1e-4);
    // Vertically the extra room starts once the half-height reaches 6.
    EXPECT_NEAR(camera->dragScreenCenterMinY, -(6.0f + 7.0f - (zoomW6 + 0.01f)) - 5.0f, 1e-4);

    camera->SetCameraZoomToValue(1.0f, BivoZoomDragChangeSource::FROM_WORLD_TOUCH);
    EXPECT_FLOAT_EQ(camera->GetCameraOrtho(), 4.0f) << "never closer than 4";
}

TEST_F(MatchCameraTest, ATallBoardStartsWholeJustInsideTheWidestZoom) {
    Build(20, 20, BivoDifficultyType::EXTREME);
    EXPECT_FLOAT_EQ(camera->boardMaxZoomOut, 20.0f);
    EXPECT_FLOAT_EQ(camera->GetCameraOrtho(), 21.0f / (2.0f * Aspect()) * 1.05f);
}

TEST_F(MatchCameraTest, AnInsaneBoardMayZoomOutFarEnoughToShowAllItsLines) {
    Build(33, 33, BivoDifficultyType::INSANE);
    EXPECT_FLOAT_EQ(camera->boardMaxZoomOut, std::trunc(16.5f / Aspect()) + 2.0f);
    EXPECT_FLOAT_EQ(camera->GetCameraOrtho(), camera->boardMaxZoomOut);
}

TEST_F(MatchCameraTest, MovesStopAtTheBoundsAndAZoomInReclampsThePosition) {
    Build(12, 12, BivoDifficultyType::HARD);
    camera->SetCameraZoomToValue(4.0f, BivoZoomDragChangeSource::FROM_SYSTEM);
    camera->MoveCameraByDelta({-100.0f, 100.0f}, BivoZoomDragChangeSource::FROM_WORLD_TOUCH);
    EXPECT_FLOAT_EQ(Pos().x, camera->dragScreenCenterMaxX) << "the board follows the finger";
    EXPECT_FLOAT_EQ(Pos().y, camera->dragScreenCenterMinY);

    // Seen from closer, the camera may travel further; zooming out again narrows the range and
    // brings the camera back inside it.
    const float closeMaxX = camera->dragScreenCenterMaxX;
    EXPECT_FLOAT_EQ(closeMaxX, 6.0f + 5.0f - 4.0f * Aspect());
    camera->SetCameraZoomToValue(20.0f, BivoZoomDragChangeSource::FROM_SYSTEM);
    EXPECT_LT(camera->dragScreenCenterMaxX, closeMaxX);
    EXPECT_FLOAT_EQ(Pos().x, camera->dragScreenCenterMaxX) << "re-clamped by the new bounds";
    camera->SetCameraZoomToValue(4.0f, BivoZoomDragChangeSource::FROM_SYSTEM);
    EXPECT_FLOAT_EQ(camera->dragScreenCenterMaxX, closeMaxX);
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
    bool whole = true;  // false: too big for the widest zoom, only its top-left corner is framed
};

// Whether the squares, the counts at the left and above and the title fit in the room; for a
// board too big for that, whether its left and top edges are inside it.
::testing::AssertionResult BoardFitsTheRoom(const Camera& cam, const FramingCase& c) {
    const float zoom = cam.GetOrthographicSize();
    const Vec3 pos = cam.GetPosition();
    const float halfWidth = zoom * cam.GetAspect();
    const float left = -c.cols * 0.5f - 1.0f;
    const float right = c.cols * 0.5f;
    const float top = c.lines * 0.5f + 2.0f;
    const float bottom = -c.lines * 0.5f;
    const float roomTop = pos.y + zoom - 2.0f * zoom * TOP_BAR;
    const float roomBottom = pos.y - zoom + 2.0f * zoom * BANNER;
    if (left < pos.x - halfWidth || (c.whole && right > pos.x + halfWidth)) {
        return ::testing::AssertionFailure()
               << "columns cut: x " << left << ".." << right << " in view " << pos.x - halfWidth
               << ".." << pos.x + halfWidth;
    }
    if (top > roomTop || (c.whole && bottom < roomBottom)) {
        return ::testing::AssertionFailure() << "lines cut: y " << bottom << ".." << top
                                             << " in room " << roomBottom << ".." << roomTop;
    }
    return ::testing::AssertionSuccess();
}

TEST(MatchCameraFraming, EveryShippedSizeOpensWholeBetweenTheBarsOnPhonesAndInLandscape) {
    const FramingCase cases[] = {
        {4, 4, BivoDifficultyType::EASY, 540, 960},
        {8, 8, BivoDifficultyType::MEDIUM, 540, 960},
        {10, 10, BivoDifficultyType::MEDIUM, 540, 960},
        {14, 14, BivoDifficultyType::HARD, 540, 960},
        {20, 20, BivoDifficultyType::EXTREME, 540, 960},
        {33, 33, BivoDifficultyType::INSANE, 540, 960},
        {8, 8, BivoDifficultyType::MEDIUM, 1080, 2400},
        {33, 33, BivoDifficultyType::INSANE, 1080, 2400},
        {8, 8, BivoDifficultyType::MEDIUM, 960, 540},
        {14, 14, BivoDifficultyType::HARD, 960, 540},
        {33, 33, BivoDifficultyType::INSANE, 960, 540, false},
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
        EXPECT_TRUE(BoardFitsTheRoom(cam, c));
        EXPECT_LE(cam.GetOrthographicSize(), camera->boardMaxZoomOut) << "within the zoom limits";
    }
}

TEST(MatchCameraFraming, ABoardTooBigForTheWidestZoomShowsItsTopLeftCornerBelowTheBar) {
    // A 33 x 33 board on a window so wide and short that even the widest zoom cannot hold it.
    HeadlessHarness harness(1600, 300);
    BivoMatchEnvironment env;
    env.clock = &harness.GetBackend().GetManualClock();
    auto match = BivoCurrentMatch::BuildFromStatic(
        MatchBoard(EmptyRows(33, 33), BivoDifficultyType::INSANE, 5), 0, env);
    BivoMatchCameraScript* camera = nullptr;
    harness.StartScene([&camera](Scene& scene) {
        camera = &scene.CreateRoot("Camera").AddBehaviour<BivoMatchCameraScript>();
    });
    Camera& cam = harness.GetEngine().GetCamera();
    camera->Setup(match.get(), nullptr, &cam, nullptr);
    camera->SetCoveredScreenFractions(TOP_BAR, BANNER);
    camera->InitializeCameraCenterMatch();
    const float zoom = cam.GetOrthographicSize();
    EXPECT_FLOAT_EQ(zoom, camera->boardMaxZoomOut);
    const Vec3 pos = cam.GetPosition();
    const float roomTop = pos.y + zoom - 2.0f * zoom * TOP_BAR;
    const float titleTop = 33 * 0.5f + 2.0f;
    EXPECT_LT(titleTop, roomTop) << "the title is below the bar";
    EXPECT_GT(titleTop, roomTop - 0.1f * zoom) << "and just below it";
}

TEST_F(MatchCameraTest, TheFirstViewFollowsTheAdvertStripUntilTheBoardIsMoved) {
    Build(14, 14, BivoDifficultyType::HARD);
    camera->SetCoveredScreenFractions(TOP_BAR, 0.0f);
    camera->InitializeCameraCenterMatch();
    const Vec3 before = Pos();
    // The strip arrives: the board moves up out of its way (the camera down).
    camera->SetCoveredScreenFractions(TOP_BAR, BANNER);
    camera->ReframeIfUntouched();
    EXPECT_LT(Pos().y, before.y);
    // Once the player moved the board, a later change of the strip leaves the view alone.
    camera->MoveCameraByDelta({0.5f, 0.0f}, BivoZoomDragChangeSource::FROM_WORLD_TOUCH);
    const Vec3 moved = Pos();
    camera->SetCoveredScreenFractions(TOP_BAR, 0.0f);
    camera->ReframeIfUntouched();
    EXPECT_FLOAT_EQ(Pos().x, moved.x);
    EXPECT_FLOAT_EQ(Pos().y, moved.y);
}

TEST_F(MatchCameraTest, AResizeFramesTheFirstViewAgainUntilTheBoardIsMoved) {
    // Opened in a landscape window, then turned to portrait: the board, framed by its height at
    // first, would lose columns on both sides if the view stayed as it was.
    harness.GetBackend().SetScreenSize(960, 540);
    harness.Step();
    Build(14, 14, BivoDifficultyType::HARD);
    camera->SetCoveredScreenFractions(TOP_BAR, BANNER);
    camera->InitializeCameraCenterMatch();
    const Camera& cam = harness.GetEngine().GetCamera();
    EXPECT_TRUE(BoardFitsTheRoom(cam, {14, 14, BivoDifficultyType::HARD, 960, 540}));
    harness.GetBackend().SetScreenSize(540, 960);
    harness.Step();
    EXPECT_TRUE(BoardFitsTheRoom(cam, {14, 14, BivoDifficultyType::HARD, 540, 960}));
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
