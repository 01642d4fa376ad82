#pragma once

namespace bivo {

class BivoGameManager;
class BivoSoundManager;
class Engine;

// Registers every scene of the game with the engine (see scenes.cpp). The screens use the two
// managers, which must outlive every screen the engine builds; the development gallery opens on
// page galleryStartPage.
void RegisterScenes(Engine& engine, BivoGameManager& gameManager, BivoSoundManager& soundManager,
                    int galleryStartPage = 0);

}  // namespace bivo
