#include "app/scenes.h"

#include "app/gallery.h"
#include "match_screen/match_scene.h"
#include "menus/menu_scenes.h"
#include "platform/device/engine.h"
#include "solver/screen/board_gen_scene.h"
#include "tutorial/tutorial_factory.h"

namespace bivo {

void RegisterScenes(Engine& engine) {
    // The development scene: every sprite and every widget.
    RegisterGalleryScene(engine);

    // The screens of the game. Each screen folder has one registration function that registers
    // its scenes by name; call it here, one line per folder (and include its header above):
    //   menus         "SceneMainMenu", "SceneSelBoards"
    //   match_screen  "SceneMatch"
    //   solver/screen the board generation screen
    // When "SceneMainMenu" is registered the game opens on it; until then on "SceneGallery".
    RegisterTutorialFactory();
    RegisterMatchScene(engine);
    RegisterMenuScenes(engine);
    RegisterBoardGenScene(engine);
}

}  // namespace bivo
