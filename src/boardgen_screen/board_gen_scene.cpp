#include "boardgen_screen/board_gen_scene.h"

#include "platform/device/engine.h"
#include "boardgen_screen/board_gen_screen_layout.h"

namespace bivo {

void RegisterBoardGenScene(Engine& engine) {
    engine.RegisterScene("SceneBoardGen", BuildSceneBoardGen);
}

}  // namespace bivo
