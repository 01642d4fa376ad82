/*
 * Drives the match screen's panels, drag controls, clock and tips through a headless harness, then
 * reads back node visibility, camera and match state. The PanelsTest fixture opens a board, swaps
 * in panel services backed by in-memory preferences and waits until the board is ready; its
 * helpers dereference the open screen, so Open comes first in a test. Input goes in as taps, keys
 * and touches on nodes found by path, and time passes when the harness steps frames. Handlers are
 * called directly where a button is hidden or a single frame has to be measured. Cases that need
 * other services or settings from the start build a harness of their own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "match_screen/assistant_overlay_script.h"
#include "match_screen/match_camera_script.h"
#include "match_screen/match_screen_script.h"
#include "match_screen/panel_services.h"
#include "match_screen/panels_script.h"
#include "match_screen/widget_hold_down_button.h"
#include "match_test_support.h"
#include "model/util.h"
#include "persistence/prefs_manager.h"
#include "persistence/wall_clock.h"
#include "platform/device/engine.h"
#include "platform/render/camera.h"
#include "platform/scene/world.h"
#include "platform/storage/memory_key_value_store.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_system.h"
#include "services/licence_notices.h"
#include "tutorial/explain_anim_drag_helper_script.h"
#include "tutorial/explain_anim_pinch_helper_script.h"
#include "tutorial/tutorial_hand_click_anim_helper.h"

namespace bivo::test {
namespace {

// Node paths from the canvas root. Child nodes are reached by appending to them, so the constant
// is first wrapped in a std::string; two raw char pointers could not be joined with +.
constexpr const char* SETTINGS = "Canvas/PanelsContainer/PanelSettings";
constexpr const char* RESTART = "Canvas/PanelsContainer/PanelRestartMatch";
constexpr const char* HELP = "Canvas/PanelsContainer/PanelHelp";
constexpr const char* OVERLAY = "Canvas/OverlayV2PanelSliders";
constexpr const char* TWO_FINGERS = "Canvas/SubpanelHelpTwoFingers";

// A 12 x 12 board: large enough for the camera to travel, with two trees.
std::vector<std::string> BigRows() {
    std::vector<std::string> rows(12, std::string(12, '.'));
    rows[0] = "#T..........";
    // The square at (6, 6), right of this tree, is the one the tents count test turns into a tent.
    rows[6] = ".....T#.....";
    return rows;
}

// Five by five, with a '#' at (2, 2): the restart test places its tent there, next to the tree at
// (2, 3).
const std::vector<std::string> kSmall = {"T#...", ".....", "..#T.", ".....", "....."};

// The match screen with its settings held in real preferences over a memory store.
class PanelsTest : public ::testing::Test {
protected:
    // The default, HARD board 4, allows zoom and drag, which the camera tests need. Tests without
    // the camera pass the small board and an easier difficulty; EASY with board number 1 gives the
    // tutorial.
    void Open(const std::vector<std::string>& rows,
              BivoDifficultyType diff = BivoDifficultyType::HARD, int boardNum = 4) {
        screen.Open(MatchBoard(rows, diff, boardNum));
        // The screen has to be open by now, because Panels() dereferences its panelsScript. The
        // services get a pointer to the fixture's prefs, so a test can read what a tap stored, or
        // store something the panels then see.
        Panels().SetPanelServices(std::make_unique<BivoPrefsPanelServices>(&prefs));
        screen.WaitForBoard();
    }
    BivoMatchScreenScript& S() { return screen.Screen(); }
    BivoMatchPanelsScript& Panels() { return *screen.Screen().panelsScript; }
    HeadlessHarness& H() { return screen.H(); }
    // True when the node and its ancestors are active, so a line inside a closed panel counts as
    // not shown. The path is used during the call, which is why callers may pass c_str() of a
    // temporary string.
    bool Shown(const char* path) { return H().Find(path).IsActiveInHierarchy(); }
    void Tap(const std::string& path) { H().TapNode(H().Find(path)); }
    // Counts since the harness was created and skips sounds with other names. A test that has
    // already tapped buttons compares with an earlier count rather than with a fixed number.
    int ButtonSounds() const {
        int n = 0;
        for (const std::string& s : screen.game.sounds) {
            n += s == "button" ? 1 : 0;
        }
        return n;
    }
    Camera& Cam() { return H().GetEngine().GetCamera(); }

    // Declaration order matters: prefs is built from store and wall, and the panel services inside
    // screen point at prefs. Members are destroyed in reverse, so the screen goes first, while the
    // preferences it points at still exist.
    MemoryKeyValueStore store;
    ManualWallClock wall{1767000000};
    BivoPrefsManager prefs{store, wall};
    MatchScreenHarness screen;
};

TEST_F(PanelsTest, TheMenuButtonOpensSettingsWhichStopsTheClockUntilContinue) {
    Open(kSmall, BivoDifficultyType::MEDIUM);
    EXPECT_FALSE(S().IsAnyPanelVisible());
    EXPECT_FALSE(H().TryFind("Canvas/PanelsContainer/PanelSettingsReplaced"))
        << "the screen's first settings panel is gone";

    Tap("Canvas/TopBar/ButtonMenu");
    ASSERT_TRUE(Shown(SETTINGS));
    EXPECT_TRUE(S().IsAnyPanelVisible());
    EXPECT_FALSE(Shown(RESTART));
    EXPECT_EQ(ButtonSounds(), 1);

    // Frozen time can be compared exactly. After Continue the check allows 0.1 s, a little over
    // two frames of 1/24 s, for the frames that the taps themselves use.
    const float frozen = screen.Match().totalMatchSeconds;
    H().StepSeconds(3.0);
    EXPECT_EQ(screen.Match().totalMatchSeconds, frozen) << "no time passes behind a panel";

    Tap(std::string(SETTINGS) + "/ButtonContinue");
    EXPECT_FALSE(S().IsAnyPanelVisible());
    H().StepSeconds(1.0);
    EXPECT_NEAR(screen.Match().totalMatchSeconds, frozen + 1.0f, 0.1f);

    // A tap on the backdrop beside the panel closes it too; a tap on the panel itself does not.
    Tap("Canvas/TopBar/ButtonMenu");
    Tap(std::string(SETTINGS) + "/Title");
    EXPECT_TRUE(Shown(SETTINGS));
    // A point near the left edge of the screen, on the backdrop and clear of the panel.
    H().TapScreen({20.0f, 300.0f});
    H().Step();
    EXPECT_FALSE(S().IsAnyPanelVisible());
}

TEST_F(PanelsTest, RestartAsksFirstAndOnlyYesEmptiesTheBoard) {
    Open(kSmall, BivoDifficultyType::MEDIUM);
    // A tap moves a square from unknown to grass and the next from grass to tent, so two taps make
    // a tent. A third would clear it again.
    screen.TapSquare(2, 2);
    screen.TapSquare(2, 2);
    ASSERT_EQ(screen.State(2, 2), BivoSquareState::TENT);

    Tap("Canvas/TopBar/ButtonMenu");
    Tap(std::string(SETTINGS) + "/ButtonRestart");
    EXPECT_FALSE(Shown(SETTINGS));
    ASSERT_TRUE(Shown(RESTART));
    EXPECT_EQ(screen.State(2, 2), BivoSquareState::TENT) << "nothing happens before the answer";

    Tap(std::string(RESTART) + "/ButtonNo");
    EXPECT_FALSE(S().IsAnyPanelVisible());
    EXPECT_EQ(screen.State(2, 2), BivoSquareState::TENT);

    // "No" closed the question without going back to the settings, so the whole path is walked
    // again for "Yes".
    Tap("Canvas/TopBar/ButtonMenu");
    Tap(std::string(SETTINGS) + "/ButtonRestart");
    Tap(std::string(RESTART) + "/ButtonYes");
    EXPECT_FALSE(S().IsAnyPanelVisible());
    EXPECT_EQ(screen.State(2, 2), BivoSquareState::UNKNOWN);
    // The undo history goes with the marks, so undo cannot bring back a tent from before the
    // restart.
    EXPECT_TRUE(screen.Match().undoSteps.empty());
}

TEST_F(PanelsTest, GetHintsClosesTheSettingsAndOpensTheAssistantsHintShop) {
    Open(kSmall, BivoDifficultyType::MEDIUM);
    ASSERT_NE(S().assistantScript, nullptr);
    Tap("Canvas/TopBar/ButtonMenu");
    Tap(std::string(SETTINGS) + "/ButtonGetHints");
    // The hint shop belongs to the assistant and does not count as a panel: no panel is visible
    // while the shop is open.
    EXPECT_FALSE(S().IsAnyPanelVisible());
    EXPECT_TRUE(S().assistantScript->IsActiveAndVisible());
    EXPECT_TRUE(S().assistantScript->isUseHintPanelVisible);

    // Asking to restart closes the assistant's hint shop first (back to its issue face).
    Tap("Canvas/TopBar/ButtonMenu");
    Tap(std::string(SETTINGS) + "/ButtonRestart");
    EXPECT_FALSE(S().assistantScript->isUseHintPanelVisible);
    EXPECT_TRUE(Shown(RESTART));
}

TEST_F(PanelsTest, TheSoundLineFlipsTheStoredSettingAndItsLook) {
    Open(kSmall, BivoDifficultyType::MEDIUM);
    ASSERT_TRUE(prefs.IsSoundEnabled());
    Tap("Canvas/TopBar/ButtonMenu");
    // The line is two nodes, one for each state, with one of them shown at a time. A tap therefore
    // has to go to the node that matches the current state, which is why the second tap below uses
    // LineSoundOff.
    EXPECT_TRUE(Shown((std::string(SETTINGS) + "/LineSoundOn").c_str()));
    EXPECT_FALSE(Shown((std::string(SETTINGS) + "/LineSoundOff").c_str()));

    Tap(std::string(SETTINGS) + "/LineSoundOn");
    EXPECT_FALSE(prefs.IsSoundEnabled());
    EXPECT_FALSE(Shown((std::string(SETTINGS) + "/LineSoundOn").c_str()));
    EXPECT_TRUE(Shown((std::string(SETTINGS) + "/LineSoundOff").c_str()));

    Tap(std::string(SETTINGS) + "/LineSoundOff");
    EXPECT_TRUE(prefs.IsSoundEnabled());
    EXPECT_TRUE(Shown(SETTINGS)) << "the panel stays open";
}

// The settings by keys: Tab starts at the close button in the panel's corner, and Up from the
// lines below comes back to it, line by line.
TEST_F(PanelsTest, UpFromTheSettingsTopLineReachesTheCloseButton) {
    Open(BigRows());
    H().PressBack();
    ASSERT_TRUE(Shown(SETTINGS));
    // Gives an empty string when nothing has the key focus, so a lost focus fails as a plain name
    // mismatch instead of a null dereference.
    const auto focus = [this] {
        const Button* f = H().GetEngine().GetUi().GetKeyFocus();
        return f == nullptr ? std::string() : f->GetNode().GetName();
    };
    H().PressKey(Key::Tab);
    EXPECT_EQ(focus(), "ButtonClose");
    H().PressKey(Key::Tab);
    H().PressKey(Key::Tab);
    ASSERT_EQ(focus(), "LineSoundOn");
    // The last step presses Up on the close button itself: the focus stays there and does not wrap
    // round to the bottom of the panel. That also leaves the right button focused for the Return
    // key below.
    const struct {
        Key key;
        const char* to;
    } steps[] = {{Key::Up, "LinePalette"}, {Key::Up, "ButtonClose"}, {Key::Up, "ButtonClose"}};
    for (const auto& step : steps) {
        H().PressKey(step.key);
        EXPECT_EQ(focus(), step.to);
    }
    H().PressKey(Key::Return);
    EXPECT_FALSE(Shown(SETTINGS)) << "and it closes the panel";
}

TEST_F(PanelsTest, HelpOpensFromSettingsAndTheBackKeyClosesAnyPanelFirst) {
    Open(BigRows());
    Tap("Canvas/TopBar/ButtonMenu");
    Tap(std::string(SETTINGS) + "/ButtonHelp");
    EXPECT_FALSE(Shown(SETTINGS));
    ASSERT_TRUE(Shown(HELP));

    // The drag controls are shown too: the back key closes the panel, then the controls, then
    // opens the settings.
    S().SetDragControlsShown(true);
    // Longer than the fade of a third of a second, so the controls are fully shown before the back
    // key is pressed.
    H().StepSeconds(0.5);
    H().PressBack();
    EXPECT_FALSE(S().IsAnyPanelVisible());
    // The target is where the fade is heading and changes at once, whereas the alpha takes time to
    // follow. Reading the target shows what the back key decided without waiting for the fade.
    EXPECT_EQ(S().GetDragControlsOverlayTarget(), 1.0f);
    H().PressBack();
    EXPECT_EQ(S().GetDragControlsOverlayTarget(), 0.0f);
    EXPECT_FALSE(S().IsAnyPanelVisible());
    H().PressBack();
    EXPECT_TRUE(Shown(SETTINGS));
    H().PressBack();
    EXPECT_FALSE(S().IsAnyPanelVisible());
}

TEST_F(PanelsTest, HelpOpensTheLicenceNotices) {
    Open(BigRows());
    Tap("Canvas/TopBar/ButtonMenu");
    Tap(std::string(SETTINGS) + "/ButtonHelp");
    ASSERT_TRUE(Shown(HELP));
    Tap(std::string(HELP) + "/ButtonLicences");
    const std::vector<std::string>& opened = H().GetBackend().GetOpenedUrls();
    // An assertion rather than an expectation, since the lines below index the first entry.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], LicenceNoticesAddress(H().GetEngine().GetResources().Folder()));
    EXPECT_EQ(opened[0].rfind("file://", 0), 0u) << opened[0];
    EXPECT_TRUE(Shown(HELP)) << "the panel stays open";
}

TEST_F(PanelsTest, TheDragControlsFadeInAndOutInAThirdOfASecond) {
    Open(BigRows());
    const std::string button = "Canvas/TopBar/ButtonShowDragControls";
    ASSERT_TRUE(Shown(button.c_str()));
    EXPECT_FALSE(Shown(OVERLAY));
    // Brings the assistant's bar up first; otherwise the check that the controls push it away
    // would pass without proving anything.
    S().assistantScript->ShowBottomBarAssistant(false);

    Tap(button);
    EXPECT_FALSE(S().assistantScript->IsActiveAndVisible()) << "the assistant's bar makes room";
    // Read straight after the tap, when a few frames at most have gone by, so the value has to lie
    // strictly between 0 and 1.
    const float alphaEarly = Panels().GetDragControlsOverlayAlpha();
    EXPECT_GT(alphaEarly, 0.0f);
    EXPECT_LT(alphaEarly, 1.0f) << "a fade, not a jump";
    EXPECT_TRUE(Shown(OVERLAY));
    // Just over a third of a second. The fade has to stop at exactly 1, as the next line compares
    // without a tolerance.
    H().StepSeconds(0.34);
    EXPECT_EQ(Panels().GetDragControlsOverlayAlpha(), 1.0f);
    EXPECT_TRUE(Shown(TWO_FINGERS)) << "first time: the two-finger tip";

    // The menu button closes the tip.
    Tap("Canvas/TopBar/ButtonMenu");
    EXPECT_FALSE(Shown(TWO_FINGERS));
    // The menu tap also opened the settings. They have to be closed before the overlay's own
    // button can be tapped.
    H().PressBack();

    Tap(std::string(OVERLAY) + "/ButtonHideDragControls");
    // 0.25 s falls short of the third of a second and 0.25 + 0.2 = 0.45 s is past it. The overlay
    // node has to stay active until the alpha reaches 0, or the fade out would be cut off.
    H().StepSeconds(0.25);
    EXPECT_TRUE(Shown(OVERLAY)) << "still fading";
    H().StepSeconds(0.2);
    EXPECT_EQ(Panels().GetDragControlsOverlayAlpha(), 0.0f);
    EXPECT_FALSE(Shown(OVERLAY));

    // Once the player has dragged and zoomed with two fingers the tip stays away.
    prefs.SetHasUsedTwoFingerToDrag();
    prefs.SetHasUsedTwoFingerToZoom();
    Tap(button);
    H().StepSeconds(0.4);
    EXPECT_TRUE(Shown(OVERLAY));
    EXPECT_FALSE(Shown(TWO_FINGERS));
    // The top-bar button hides a shown overlay.
    Tap(button);
    H().StepSeconds(0.4);
    EXPECT_FALSE(Shown(OVERLAY));

    // The settings line does the same and shows the state.
    Tap("Canvas/TopBar/ButtonMenu");
    EXPECT_TRUE(Shown((std::string(SETTINGS) + "/LineZoomOff").c_str()));
    Tap(std::string(SETTINGS) + "/LineZoomOff");
    EXPECT_EQ(S().GetDragControlsOverlayTarget(), 1.0f);
    EXPECT_TRUE(Shown((std::string(SETTINGS) + "/LineZoomOn").c_str()));
    EXPECT_FALSE(Shown((std::string(SETTINGS) + "/LineZoomOff").c_str()));
}

TEST_F(PanelsTest, AnEasyBoardHasNoDragControls) {
    Open(kSmall, BivoDifficultyType::EASY, 7);
    ASSERT_FALSE(screen.Match().IsZoomAndDragAllowed());
    EXPECT_FALSE(Shown("Canvas/TopBar/ButtonShowDragControls"));
    // The button is hidden and cannot be tapped, so the handlers are called directly. This shows
    // that they refuse on their own and do not rely on the button being out of sight.
    Panels().HandleClickTopBarShowHideDragControls();
    H().StepSeconds(0.5);
    EXPECT_FALSE(Shown(OVERLAY));
    const float ortho = Cam().GetOrthographicSize();
    Panels().HandleOnSliderChangedZoom(1.0f);
    EXPECT_EQ(Cam().GetOrthographicSize(), ortho);

    Tap("Canvas/TopBar/ButtonMenu");
    EXPECT_FALSE(Shown((std::string(SETTINGS) + "/LineZoomOn").c_str()));
    EXPECT_FALSE(Shown((std::string(SETTINGS) + "/LineZoomOff").c_str()));
    // Shows that the panel really is open. With the settings closed, the two checks above would
    // pass whatever the board allowed.
    EXPECT_TRUE(Shown((std::string(SETTINGS) + "/LineSoundOn").c_str()));
}

TEST_F(PanelsTest, TheSliderZoomsBetweenTheBoardsLimitsAndFollowsOtherZooms) {
    Open(BigRows());
    BivoMatchCameraScript& camera = *S().cameraScript;
    Tap("Canvas/TopBar/ButtonShowDragControls");
    H().StepSeconds(0.4);
    Slider& slider =
        *H().Find(std::string(OVERLAY) + "/Controls/ZoomBar/SliderZoom").GetBehaviour<Slider>();

    // A larger orthographic size shows more of the board, so slider 1 is fully zoomed out and 0
    // fully zoomed in. The scale between them is linear: with limits 4 and 10, slider 0.5 would
    // give 7.
    struct Case {
        float value;
        float expected;
    };
    const float mid = (camera.boardMinZoomIn + camera.boardMaxZoomOut) / 2.0f;
    for (const Case& c :
         {Case{1.0f, camera.boardMaxZoomOut}, Case{0.0f, camera.boardMinZoomIn}, Case{0.5f, mid}}) {
        slider.SetValue(c.value);
        EXPECT_NEAR(Cam().GetOrthographicSize(), c.expected, 1e-4) << "slider " << c.value;
    }

    // A press at the slider's right end zooms all the way out.
    const Node& sliderNode = slider.GetNode();
    const Vec2 centre = H().NodeScreenCenter(sliderNode);
    // The zoom pictures stand 770 canvas units apart: that gives the screen's scale.
    const float pixelsPerUnit =
        (H().NodeScreenCenter(H().Find(std::string(OVERLAY) + "/Controls/ZoomBar/IconZoomOut")).x -
         H().NodeScreenCenter(H().Find(std::string(OVERLAY) + "/Controls/ZoomBar/IconZoomIn")).x) /
        770.0f;
    // The width is in canvas units and a touch is in screen pixels. If the pictures were 385
    // pixels apart, the scale would be 385 / 770 = 0.5 and a slider 600 units wide would reach 150
    // pixels from its centre. The press lands one pixel inside that edge, hence the wider
    // tolerance on the result.
    const float halfWidth = sliderNode.GetRectTransform()->canvasRect.width / 2.0f * pixelsPerUnit;
    H().TapScreen({centre.x + halfWidth - 1.0f, centre.y});
    EXPECT_NEAR(Cam().GetOrthographicSize(), camera.boardMaxZoomOut, 0.2f);

    // A zoom from elsewhere moves the slider.
    camera.SetCameraZoomToValue(camera.boardMinZoomIn, BivoZoomDragChangeSource::FROM_WORLD_TOUCH);
    H().Step();
    EXPECT_NEAR(slider.GetValue(), 0.0f, 1e-4);
}

TEST_F(PanelsTest, AHeldArrowMovesTheViewEveryFrameAndStopsAtTheBounds) {
    Open(BigRows());
    BivoMatchCameraScript& camera = *S().cameraScript;
    // Panning speed depends on the zoom, so the distances below hold for a size of 5. The view
    // starts at its left bound to leave room for moving right.
    camera.SetCameraZoomToValue(5.0f, BivoZoomDragChangeSource::FROM_SYSTEM);
    camera.SetCameraPositionNow({camera.dragScreenCenterMinX, 0.0f},
                                BivoZoomDragChangeSource::FROM_SYSTEM);
    ASSERT_NEAR(Cam().GetOrthographicSize(), 5.0f, 1e-4);
    Tap("Canvas/TopBar/ButtonShowDragControls");
    H().StepSeconds(0.4);

    Node& right = H().Find(std::string(OVERLAY) + "/Controls/ButtonArrowRight");
    const float x0 = Cam().GetPosition().x;
    H().TouchDown(H().NodeScreenCenter(right));
    H().Step();
    EXPECT_TRUE(right.GetBehaviour<BivoHoldDownButtonScript>()->isButtonPressed);
    H().StepSeconds(1.0);
    const float moved = Cam().GetPosition().x - x0;
    // 1.2 half-heights of 5 units per second: 6 units in a second (give or take a frame).
    EXPECT_NEAR(moved, 6.0f, 6.0f / 24.0f * 1.5f);
    H().TouchUp(H().NodeScreenCenter(right));
    H().Step();
    const float released = Cam().GetPosition().x;
    H().StepSeconds(0.5);
    EXPECT_EQ(Cam().GetPosition().x, released) << "nothing moves once let go";

    // A finger that slides off the arrow keeps panning until it lifts.
    camera.SetCameraPositionNow({camera.dragScreenCenterMinX, 0.0f},
                                BivoZoomDragChangeSource::FROM_SYSTEM);
    const float slideStart = Cam().GetPosition().x;
    const Vec2 onArrow = H().NodeScreenCenter(right);
    H().TouchDown(onArrow);
    H().Step();
    H().TouchMove({onArrow.x - 200.0f, onArrow.y + 150.0f});
    H().Step();
    const float slidOff = Cam().GetPosition().x;
    H().StepSeconds(0.5);
    // Half a second at 6 units a second is 3 units. Asking for more than 2 leaves slack for a few
    // frames, yet fails if panning stops at the arrow's edge.
    EXPECT_GT(Cam().GetPosition().x, slidOff + 2.0f) << "still panning off the arrow";
    EXPECT_GT(slidOff, slideStart);
    H().TouchUp({onArrow.x - 200.0f, onArrow.y + 150.0f});
    H().Step();
    const float lifted = Cam().GetPosition().x;
    H().StepSeconds(0.3);
    EXPECT_EQ(Cam().GetPosition().x, lifted) << "and stops when it lifts";

    // Up moves the view up; held long enough, it stops at the top bound.
    Node& up = H().Find(std::string(OVERLAY) + "/Controls/ButtonArrowUp");
    const float y0 = Cam().GetPosition().y;
    H().TouchDown(H().NodeScreenCenter(up));
    H().StepSeconds(0.2);
    EXPECT_GT(Cam().GetPosition().y, y0);
    // Ten seconds would carry the view 60 units if nothing held it, so it has to end exactly on
    // the bound.
    H().StepSeconds(10.0);
    EXPECT_FLOAT_EQ(Cam().GetPosition().y, camera.dragScreenCenterMaxY);
    H().TouchUp(H().NodeScreenCenter(up));
    H().Step();

    // Each direction goes its own way.
    struct Case {
        BivoDirectionType dir;
        float dx, dy;
    };
    for (const Case& c :
         {Case{BivoDirectionType::LEFT, -1, 0}, Case{BivoDirectionType::DOWN, 0, -1},
          Case{BivoDirectionType::RIGHT, 1, 0}}) {
        // Back to the middle for each direction, so that a step is measured from zero and no bound
        // cuts it short. The arrow held above has to be released by now, or its panning would add
        // to the result.
        camera.SetCameraPositionNow({0.0f, 0.0f}, BivoZoomDragChangeSource::FROM_SYSTEM);
        Panels().HandleScreenDragButtonIsPressed(c.dir);
        // One call moves the view by one frame's share: 1.2 * 5 / 24 = 0.25 units at the zoom of 5
        // set above.
        const float step = 1.2f * 5.0f / 24.0f;
        EXPECT_NEAR(Cam().GetPosition().x, c.dx * step, 1e-4);
        EXPECT_NEAR(Cam().GetPosition().y, c.dy * step, 1e-4);
    }
}

TEST_F(PanelsTest, TheTentsCountShowsOnceATentIsPlacedUnlessFloatingHeadersAreShown) {
    Open(BigRows());
    Node& info = H().Find("Canvas/TopBar/SubpanelInfo");
    BivoMatchCameraScript& camera = *S().cameraScript;
    // Fully zoomed out, the floating column headers are off, which leaves the number of placed
    // tents as the reason for the count to show or hide.
    camera.SetCameraZoomToValue(camera.boardMaxZoomOut, BivoZoomDragChangeSource::FROM_SYSTEM);
    H().Step();
    ASSERT_FALSE(S().IsFloatingColHeadersShown());
    EXPECT_FALSE(info.IsActiveSelf());
    screen.TapSquare(6, 6);
    screen.TapSquare(6, 6);
    ASSERT_EQ(screen.State(6, 6), BivoSquareState::TENT);
    H().Step();
    ASSERT_TRUE(info.IsActiveSelf()) << "the check runs right after the change";
    // One tent placed, two trees on the board.
    EXPECT_EQ(H().Find("Canvas/TopBar/SubpanelInfo/TentsTreesCountText").GetText()->text, "1 / 2");

    camera.SetCameraZoomToValue(camera.boardMinZoomIn, BivoZoomDragChangeSource::FROM_SYSTEM);
    camera.SetCameraPositionNow({0.0f, 0.0f}, BivoZoomDragChangeSource::FROM_SYSTEM);
    H().Step();
    ASSERT_TRUE(S().IsFloatingColHeadersShown());
    EXPECT_FALSE(info.IsActiveSelf()) << "hidden behind the floating column counts";
    camera.SetCameraZoomToValue(camera.boardMaxZoomOut, BivoZoomDragChangeSource::FROM_SYSTEM);
    H().Step();
    EXPECT_TRUE(info.IsActiveSelf());

    screen.TapSquare(6, 6);  // tent -> unknown
    // The camera is zoomed out again, so it is the missing tent that hides the count here. Removal
    // is given more than a second, while the count appeared within a single step.
    H().StepSeconds(1.3);
    EXPECT_FALSE(info.IsActiveSelf());
}

TEST_F(PanelsTest, TappingTheClockHidesItAndTappingAgainShowsIt) {
    Open(kSmall, BivoDifficultyType::MEDIUM);
    // The clock is hidden through its alpha while its node stays active, so the second tap still
    // finds something to hit.
    CanvasGroup& group = *H().Find("Canvas/TopBar/ClockText").GetBehaviour<CanvasGroup>();
    const float seconds = screen.Match().totalMatchSeconds;
    Tap("Canvas/TopBar/ClockText");
    EXPECT_EQ(group.GetAlpha(), 0.0f);
    Tap("Canvas/TopBar/ClockText");
    EXPECT_EQ(group.GetAlpha(), 1.0f);
    // The same tap also leads to the debug switches. The slack of one second covers the frames
    // spent on the taps and is far below the 1500 seconds the time switch adds.
    EXPECT_LT(screen.Match().totalMatchSeconds, seconds + 1.0f) << "no debug time outside the game";
}

// The debug switches behind the clock: the cheat ends the board at once (through the screen's
// inbox, with the end of the match run once), the time switch puts 25 minutes on the clock.
TEST_F(PanelsTest, TheClocksDebugSwitchesFinishTheBoardOrAddPlayedTime) {
    // One flag drives both overrides, so exactly one switch is on in each round. Everything else
    // comes from the preferences, as in the other tests.
    struct Switches : BivoPrefsPanelServices {
        Switches(BivoPrefsManager* prefs, bool cheat)
            : BivoPrefsPanelServices(prefs), cheat(cheat) {}
        bool IsDebugCheatModeActive() override { return cheat; }
        bool IsDebugForceIncrementMatchTime() override { return !cheat; }
        bool cheat;
    };
    for (const bool cheat : {true, false}) {
        SCOPED_TRACE(cheat ? "cheat" : "time");
        // A fresh harness per round, as the cheat leaves its match finished. It is destroyed at
        // the end of the round, before the fixture's prefs that its services point at.
        MatchScreenHarness local;
        local.Open(MatchBoard(kSmall, BivoDifficultyType::MEDIUM, 4));
        local.Screen().panelsScript->SetPanelServices(std::make_unique<Switches>(&prefs, cheat));
        local.WaitForBoard();
        const float seconds = local.Match().totalMatchSeconds;
        local.H().TapNode(local.H().Find("Canvas/TopBar/ClockText"));
        local.H().Step();
        EXPECT_EQ(local.Match().hasFinished, cheat);
        EXPECT_EQ(local.Screen().GetMatchEndRunCount(), cheat ? 1 : 0);
        if (!cheat) {
            // 25 minutes are 1500 seconds. The clock may also have run for a few frames, so this
            // is a lower bound.
            EXPECT_GE(local.Match().totalMatchSeconds, seconds + 1500.0f);
        }
    }
}

TEST_F(PanelsTest, TheOverlayFillsTheSpaceBetweenTopBarAndBanner) {
    Open(BigRows());
    screen.game.bannerFactor = 0.05f;
    // The banner changes after the screen has been laid out, so the screen gets time to follow
    // before its layout is read.
    H().StepSeconds(5.1);
    const float canvasHeight = H().Find("Canvas").GetBehaviour<Canvas>()->GetHeight();
    const float banner = 0.05f * canvasHeight + BivoUtil::BANNER_EXTRA_BORDER_CANVAS_UNITS;
    // Makes sure the banner takes up a good part of the canvas; with a height near zero, a layout
    // that ignored it could still pass.
    ASSERT_GT(banner, 100.0f);
    const Node& overlay = H().Find(OVERLAY);
    // The size is relative to the full canvas: 140 units go at the top and the banner's height at
    // the bottom. The centre shifts by half the difference. With a banner of 160 units the size is
    // -300 and the centre moves up by (160 - 140) / 2 = 10.
    EXPECT_NEAR(overlay.GetRectTransform()->sizeDelta.y, -(140.0f + banner), 0.01f);
    EXPECT_NEAR(overlay.GetLocalPosition().y, (banner - 140.0f) / 2.0f, 0.01f);
}

TEST_F(PanelsTest, TheOverlaysFoldButtonsHideAndBringBackItsControls) {
    Open(BigRows());
    Tap("Canvas/TopBar/ButtonShowDragControls");
    H().StepSeconds(0.4);
    const std::string overlay = OVERLAY;
    const Node& overlayNode = H().Find(overlay);
    // Taken before folding, to show later that hiding the controls leaves the overlay's own
    // rectangle alone.
    const Vec2 laidOut = overlayNode.GetRectTransform()->sizeDelta;
    ASSERT_TRUE(Shown((overlay + "/Controls").c_str()));
    ASSERT_TRUE(Shown((overlay + "/ButtonOverlaySlidersHide").c_str()));
    EXPECT_FALSE(Shown((overlay + "/ButtonOverlaySlidersShow").c_str()));

    const int sounds = ButtonSounds();
    Tap(overlay + "/ButtonOverlaySlidersHide");
    EXPECT_EQ(ButtonSounds(), sounds + 1);
    EXPECT_FALSE(Shown((overlay + "/Controls").c_str())) << "arrows and zoom bar folded away";
    EXPECT_FALSE(Shown((overlay + "/ButtonOverlaySlidersHide").c_str()));
    EXPECT_TRUE(Shown((overlay + "/ButtonOverlaySlidersShow").c_str()));
    EXPECT_TRUE(Shown((overlay + "/ButtonHideDragControls").c_str())) << "the overlay stays";
    EXPECT_EQ(overlayNode.GetRectTransform()->sizeDelta, laidOut) << "laid out again";

    Tap(overlay + "/ButtonOverlaySlidersShow");
    EXPECT_EQ(ButtonSounds(), sounds + 2);
    EXPECT_TRUE(Shown((overlay + "/Controls").c_str()));
    EXPECT_TRUE(Shown((overlay + "/ButtonOverlaySlidersHide").c_str()));
    EXPECT_FALSE(Shown((overlay + "/ButtonOverlaySlidersShow").c_str()));
}

// The zoom tip shows the gesture its words speak of: two fingers on a touch screen, the
// magnifier where the words are for a mouse (the wheel zooms).
TEST(PanelsTipPictureTest, TheZoomTipsPictureGoesWithItsWords) {
    struct Case {
        const char* name;
        bool mouse;
    };
    for (const Case& c : {Case{"touch screen", false}, Case{"mouse only", true}}) {
        SCOPED_TRACE(c.name);
        MatchScreenHarness screen;
        // Set before Open, so the screen is built with the right wording from the start. That is
        // also why each case has its own harness.
        screen.game.speaksOfTheMouse = c.mouse;
        screen.Open(MatchBoard(BigRows(), BivoDifficultyType::HARD, 4));
        screen.WaitForBoard();
        screen.H().TapNode(screen.H().Find("Canvas/TopBar/ButtonShowDragControls"));
        screen.H().StepSeconds(0.4);
        const Node& tip = screen.H().Find(TWO_FINGERS);
        ASSERT_TRUE(tip.IsActiveInHierarchy());
        // Looks for the node itself, not its visibility: the picture that does not fit the words
        // is absent, not just hidden.
        EXPECT_EQ(tip.FindChild("ExplainPinch") != nullptr, !c.mouse);
        EXPECT_EQ(tip.FindChild("IconZoom") != nullptr, c.mouse);
    }
}

// The gesture explainers stand where they teach: two fingers in the two-finger tip, a swaying
// hand among the drag controls, a tapping hand on the tutorial panel's button.
TEST_F(PanelsTest, TheExplainersStandWhereTheyTeach) {
    Open(BigRows());
    Tap("Canvas/TopBar/ButtonShowDragControls");
    H().StepSeconds(0.4);
    Node& fingers = H().Find("Canvas/SubpanelHelpTwoFingers/ExplainPinch");
    ASSERT_TRUE(fingers.IsActiveInHierarchy());
    ASSERT_NE(fingers.GetBehaviour<BivoExplainAnimPinchHelperScript>(), nullptr);
    const std::string before = fingers.GetSprite()->sprite;
    bool switched = false;
    // Waits up to 24 frames, one second, and stops at the first change, so the test does not
    // depend on the exact moment of the switch.
    for (int frame = 0; frame < 24 && !switched; ++frame) {
        H().Step();
        switched = fingers.GetSprite()->sprite != before;
    }
    EXPECT_TRUE(switched) << "the fingers open and close";
    EXPECT_TRUE(fingers.GetSprite()->sprite == "hand_two_fingers_apart.svg" ||
                fingers.GetSprite()->sprite == "hand_two_fingers_together.svg");
    Node& drag = H().Find(std::string(OVERLAY) + "/Controls/ExplainDrag");
    EXPECT_TRUE(drag.IsActiveInHierarchy());
    EXPECT_NE(drag.GetBehaviour<BivoExplainAnimDragHelperScript>(), nullptr);
    const float x = drag.GetLocalPosition().x;
    H().StepSeconds(0.3);
    EXPECT_NE(drag.GetLocalPosition().x, x) << "the hand sways";

    MatchScreenHarness tutorial;
    // EASY with board number 1 is the tutorial match, and its fullscreen panel holds the tapping
    // hand. It needs a harness of its own because the fixture's screen already shows another
    // board.
    tutorial.Open(
        MatchBoard({"T#...", ".....", ".....", ".....", "....."}, BivoDifficultyType::EASY, 1));
    const Node* hand = tutorial.H().TryFind(
        "Canvas/PanelsContainer/PanelTutorialFullscreen/ButtonTutorialClose/HandTapContinue");
    ASSERT_NE(hand, nullptr);
    EXPECT_NE(hand->GetBehaviour<BivoTutorialHandClickAnimHelper>(), nullptr);
}

TEST_F(PanelsTest, TheTutorialBoardNeverOpensSettingsAndLeavesOnTheSecondRequest) {
    Open({"T#...", ".....", ".....", ".....", "....."}, BivoDifficultyType::EASY, 1);
    ASSERT_TRUE(screen.Match().IsTutorialMatch());
    Tap("Canvas/TopBar/ButtonMenu");
    EXPECT_FALSE(S().IsAnyPanelVisible());
    // The menu button and the back key feed the same count of requests to leave. The first, from
    // the menu, is counted and the board stays; the second, from the back key, leaves it.
    EXPECT_EQ(Panels().tutorialExitMatchCount, 1);
    EXPECT_TRUE(H().TryFind("ScreenMatch") != nullptr);
    H().PressBack();
    H().Step();
    EXPECT_TRUE(H().TryFind("SelBoards") != nullptr) << "the second request leaves the board";
}

}  // namespace
}  // namespace bivo::test
