#pragma once

namespace bivo {

class BivoGameManager;
class BivoSoundManager;
class Scene;

// Builds the main menu ("SceneMainMenu"): the root "ScreenMainMenu" with BivoMainMenuScript and
// the "Canvas" with the top bar (coins, sound toggle), the title, the five difficulty buttons and
// the daily reward panel. The screen uses the two managers for its life.
void BuildSceneMainMenu(Scene& scene, BivoGameManager& gameManager, BivoSoundManager& soundManager);

}  // namespace bivo
