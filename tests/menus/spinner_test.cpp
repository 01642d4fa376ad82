// The busy spinners turn in place: the centre of the picture stays where the layout put it while
// its angle goes round.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "match_screen/assistant_overlay_script.h"
#include "menu_fixture.h"
#include "menus/board_toast_script.h"
#include "menus/select_boards_script.h"
#include "model/current_match.h"
#include "platform/ui/button.h"

namespace bivo {
namespace {

using testing::MenuRig;
using testing::MenuRigOptions;

// The main menu with the daily reward offered and its video still on its way.
void OpenDailyRewardWaitingForAVideo(MenuRig& rig) {
    rig.Open("SceneMainMenu", 1.0);
    rig.wallClock.AdvanceHours(30.0);
    rig.Open("SceneMainMenu", 1.2);
}

// MEDIUM board 2 with two touching tents, the assistant open on that issue and its loading
// cover up, as after a step to the next issue.
void OpenAssistantLoadingTheNextIssue(MenuRig& rig) {
    rig.Open("SceneMainMenu", 1.0);
    rig.Tap("Canvas/DifficultyButtons/ButtonMedium");
    rig.H().Step(2);
    rig.H().StepSeconds(0.5);
    BivoSelectBoardsScript& page = *rig.H().GetWorld().FindBehaviour<BivoSelectBoardsScript>();
    rig.H().TapNode(page.GetVisibleBoardElemByBoardNum(2)->GetNode());
    rig.H().Step(2);
    rig.H().StepSeconds(2.0);
    BivoCurrentMatch& match = *rig.GM().currentMatch;
    int line = 0;
    while (match.HasTreeAt(line, 0) || match.HasTreeAt(line, 1)) {
        ++line;
    }
    match.ApplyMove(BivoMove::SetSquare(line, 0, BivoSquareState::TENT));
    match.ApplyMove(BivoMove::SetSquare(line, 1, BivoSquareState::TENT));
    match.RunSquareValidationsHelper(-1, -1, false);
    auto& assistant = *rig.H().GetWorld().FindBehaviour<BivoMatchAssistantOverlayScript>();
    rig.H().TapNode(assistant.linkTopBarButtonAssistant->GetNode());
    rig.H().StepSeconds(0.2);
    assistant.showLoadingOverlayUntilTime = rig.GM().Now() + 30.0f;
}

struct SpinnerCase {
    const char* name;
    std::function<void(MenuRig&)> open;
    const char* path;
};

TEST(SpinnerTest, TheCentreStaysPutWhileItTurns) {
    const SpinnerCase cases[] = {
        {"daily reward's video", OpenDailyRewardWaitingForAVideo,
         "Canvas/ContainerPanels/PanelDailyReward/VideoBlockLoadingVideo/Spinner"},
        {"assistant's loading cover", OpenAssistantLoadingTheNextIssue,
         "Canvas/BottomAssistantContainer/RightBlocksIssueInfo/OverlayLoading"},
    };
    for (const SpinnerCase& c : cases) {
        MenuRigOptions options;
        options.realMatchScreen = true;
        MenuRig rig(options);
        c.open(rig);
        rig.H().Step();
        ASSERT_TRUE(rig.IsShown(c.path)) << c.name;
        const Node& spinner = rig.Find(c.path);
        const Vec2 centre = spinner.GetRectTransform()->canvasRect.Center();
        const float size = spinner.GetRectTransform()->GetWidth();
        float drift = 0.0f;
        float turned = 0.0f;
        float angle = spinner.GetLocalRotation();
        for (int frame = 0; frame < 24; ++frame) {  // a second: most of a turn
            rig.H().Step();
            const Vec2 now = spinner.GetRectTransform()->canvasRect.Center();
            drift = std::max(drift, std::hypot(now.x - centre.x, now.y - centre.y));
            turned += std::abs(std::remainder(spinner.GetLocalRotation() - angle, 360.0f));
            angle = spinner.GetLocalRotation();
        }
        EXPECT_GT(turned, 180.0f) << c.name << ": it turns";
        EXPECT_LT(drift, 0.5f) << c.name << ": its centre moved by up to " << drift
                               << " units (its size is " << size << ")";
    }
}

}  // namespace
}  // namespace bivo
