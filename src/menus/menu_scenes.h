#pragma once

namespace bivo {

class BivoGameManager;
class BivoSoundManager;
class Engine;

// Registers "SceneMainMenu" and "SceneSelBoards" over the two managers, which must outlive every
// screen the engine builds.
void RegisterMenuScenes(Engine& engine, BivoGameManager& gameManager,
                        BivoSoundManager& soundManager);

}  // namespace bivo
