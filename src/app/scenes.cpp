#include "app/scenes.h"

#include "app/gallery.h"
#include "boardgen_screen/board_gen_scene.h"
#include "match_screen/match_scene.h"
#include "menus/menu_scenes.h"
#include "platform/device/engine.h"

namespace bivo {

void RegisterScenes(Engine& engine, BivoGameManager& gameManager, BivoSoundManager& soundManager,
                    int galleryStartPage) {
    // The development scene: every sprite and every widget.
    RegisterGalleryScene(engine, galleryStartPage);

    // The screens of the game: each screen folder registers its scenes by name and takes the
    // managers its screens use ("SceneMatch"; "SceneMainMenu", "SceneSelBoards";
    // "SceneBoardGen").
    RegisterMatchScene(engine, gameManager, soundManager);
    RegisterMenuScenes(engine, gameManager, soundManager);
    RegisterBoardGenScene(engine);
}

}  // namespace bivo
