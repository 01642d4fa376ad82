/*
 * Gives the engine one builder for each menu scene name, run when that scene is built. The
 * builders keep references to the two managers rather than copies, so they read the game manager's
 * state as it is at that moment. The board page's builder uses this to choose between two layouts.
 */
#include "menus/menu_scenes.h"

#include "menus/daily_layout.h"
#include "menus/main_menu_layout.h"
#include "menus/select_boards_layout.h"
#include "menus/statistics_layout.h"
#include "model/board_numbers.h"
#include "platform/device/engine.h"
#include "services/game_manager.h"
#include "services/scene_names.h"

namespace bivo {

void RegisterMenuScenes(Engine& engine, BivoGameManager& gameManager,
                        BivoSoundManager& soundManager) {
    engine.RegisterScene(SCENE_MAIN_MENU, [&gameManager, &soundManager](Scene& scene) {
        BuildSceneMainMenu(scene, gameManager, soundManager);
    });
    engine.RegisterScene(SCENE_SEL_BOARDS, [&gameManager, &soundManager](Scene& scene) {
        // A daily board's match leaves for the board page like any other: it comes back to
        // the daily screen instead.
        if (BivoBoardNumbers::IsDailyBoardNum(gameManager.selectedBoardNum) ||
            BivoBoardNumbers::IsDailyBoardNum(gameManager.isPendingAnimateStarToBoardNum)) {
            // Either number is enough: the board last selected, or the board whose star still
            // waits to be animated. The star's number is only looked at here and stays pending.
            BuildSceneDaily(scene, gameManager, soundManager);
        } else {
            BuildSceneSelBoards(scene, gameManager, soundManager);
        }
    });
    engine.RegisterScene(SCENE_DAILY, [&gameManager, &soundManager](Scene& scene) {
        BuildSceneDaily(scene, gameManager, soundManager);
    });
    engine.RegisterScene(SCENE_STATISTICS, [&gameManager, &soundManager](Scene& scene) {
        BuildSceneStatistics(scene, gameManager, soundManager);
    });
}

}  // namespace bivo
