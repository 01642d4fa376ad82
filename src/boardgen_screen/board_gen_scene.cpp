/*
 * Ties the board generation scene's name to its builder, which the engine receives as a function.
 */
#include "boardgen_screen/board_gen_scene.h"

#include "boardgen_screen/board_gen_screen_layout.h"
#include "platform/device/engine.h"
#include "services/scene_names.h"

namespace bivo {

void RegisterBoardGenScene(Engine& engine) {
    engine.RegisterScene(SCENE_BOARD_GEN, BuildSceneBoardGen);
}

}  // namespace bivo
