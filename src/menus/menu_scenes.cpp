/*
 * Connects scene names to the functions that build the screens.
 */
#include "menus/menu_scenes.h"

#include "menus/main_menu_layout.h"
#include "menus/select_boards_layout.h"
#include "platform/device/engine.h"

namespace bivo {

void RegisterMenuScenes(Engine& engine, BivoGameManager& gameManager,
                        BivoSoundManager& soundManager) {
    // The name must equal the string given to LoadScene, as with "SceneSelBoards" in the main menu
    // script; the managers are captured by reference, without ownership.
    engine.RegisterScene("SceneMainMenu", [&gameManager, &soundManager](Scene& scene) {
        BuildSceneMainMenu(scene, gameManager, soundManager);
    });
    engine.RegisterScene("SceneSelBoards", [&gameManager, &soundManager](Scene& scene) {
        BuildSceneSelBoards(scene, gameManager, soundManager);
    });
}

}  // namespace bivo
