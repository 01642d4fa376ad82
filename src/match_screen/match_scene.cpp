/*
 * Ties the match scene's name to a builder that gives each scene it builds its own services
 * object, while the two managers are captured by reference and shared.
 */
#include "match_screen/match_scene.h"

#include <memory>

#include "match_screen/game_match_services.h"
#include "match_screen/match_screen_layout.h"
#include "platform/device/engine.h"
#include "services/scene_names.h"

namespace bivo {

void RegisterMatchScene(Engine& engine, BivoGameManager& gameManager,
                        BivoSoundManager& soundManager) {
    engine.RegisterScene(SCENE_MATCH, [&gameManager, &soundManager](Scene& scene) {
        BuildSceneMatch(scene, std::make_unique<BivoGameMatchServices>(gameManager, soundManager));
    });
}

}  // namespace bivo
