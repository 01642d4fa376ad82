#include "match_screen/match_scene.h"

#include <memory>

#include "match_screen/game_match_services.h"
#include "match_screen/match_screen_layout.h"
#include "platform/device/engine.h"
#include "services/game_manager.h"
#include "services/sound_manager.h"

namespace bivo {

void RegisterMatchScene(Engine& engine) {
    engine.RegisterScene("SceneMatch", [&engine](Scene& scene) {
        BivoGameManager& gameManager = BivoGameManager::GetInstanceOrInitialize(engine);
        // Opened straight from the command line, the match may be the first screen: it then
        // brings the sound manager, which stays for the rest of the process.
        if (BivoSoundManager::INSTANCE == nullptr) {
            scene.CreateRoot("SoundManager").AddBehaviour<BivoSoundManager>();
        }
        BuildSceneMatch(scene, std::make_unique<BivoGameMatchServices>(gameManager));
    });
}

}  // namespace bivo
