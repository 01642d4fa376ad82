#include "menus/menu_scenes.h"

#include "menus/main_menu_layout.h"
#include "menus/select_boards_layout.h"
#include "platform/device/engine.h"

namespace bivo {

void RegisterMenuScenes(Engine& engine) {
    engine.RegisterScene("SceneMainMenu", BuildSceneMainMenu);
    engine.RegisterScene("SceneSelBoards", BuildSceneSelBoards);
}

}  // namespace bivo
