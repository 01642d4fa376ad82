#pragma once

namespace bivo {

class Scene;
class BivoGameManager;
class BivoSoundManager;

// The daily screen ("SceneDaily"): the streaks, the month's calendar and the chosen day's board.
void BuildSceneDaily(Scene& scene, BivoGameManager& gameManager, BivoSoundManager& soundManager);

}  // namespace bivo
