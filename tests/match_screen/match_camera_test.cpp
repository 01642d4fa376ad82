#include <gtest/gtest.h>

#include <cmath>

#include "match_screen/match_camera_script.h"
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
            bkg = &root.AddChild("Bkg");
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
    EXPECT_FLOAT_EQ(Pos().x, -0.5f);
    EXPECT_FLOAT_EQ(Pos().y, -0.5f);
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

TEST_F(MatchCameraTest, AHardBoardStartsOnEightColumnsAndWidensItsBoundsWhenSeenFromFar) {
    Build(12, 12, BivoDifficultyType::HARD);
    EXPECT_FLOAT_EQ(camera->GetCameraOrtho(), 8.0f / (2.0f * Aspect()) * 1.05f);
    EXPECT_FLOAT_EQ(camera->dragScreenCenterMinX,
                    -(6.0f + 5.0f - camera->GetCameraOrtho() * Aspect()));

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

TEST_F(MatchCameraTest, ATallBoardStartsAtTheWidestZoom) {
    Build(20, 20, BivoDifficultyType::EXTREME);
    EXPECT_FLOAT_EQ(camera->boardMaxZoomOut, 20.0f);
    EXPECT_FLOAT_EQ(camera->GetCameraOrtho(), 20.0f);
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

TEST_F(MatchCameraTest, TheBackgroundCoversThePortraitScreenAndFollowsTheCamera) {
    Build(12, 12, BivoDifficultyType::HARD);
    camera->SetCameraZoomToValue(5.0f, BivoZoomDragChangeSource::FROM_SYSTEM);
    EXPECT_FLOAT_EQ(bkg->GetLocalScale().x, 2.0f * 5.0f * (9.0f / 16.0f) * 1.1f);
    camera->SetCameraPositionNow({1.0f, -2.0f}, BivoZoomDragChangeSource::FROM_SYSTEM);
    harness.Step();
    EXPECT_FLOAT_EQ(bkg->GetLocalPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(bkg->GetLocalPosition().y, -2.0f);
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
