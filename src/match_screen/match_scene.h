#pragma once

namespace bivo {

class BivoGameManager;
class BivoSoundManager;
class Engine;

// Registers "SceneMatch": the match screen over the game manager's current match, with its
// sounds played by the sound manager. Both managers must outlive every screen the engine builds.
void RegisterMatchScene(Engine& engine, BivoGameManager& gameManager,
                        BivoSoundManager& soundManager);

}  // namespace bivo
