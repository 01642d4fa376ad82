#pragma once

namespace bivo {

class Scene;
class BivoGameManager;
class BivoSoundManager;

// The statistics page ("SceneStatistics"): per difficulty the boards solved, the best and the
// median time and the wins; the daily streaks and the daily boards solved.
void BuildSceneStatistics(Scene& scene, BivoGameManager& gameManager,
                          BivoSoundManager& soundManager);

}  // namespace bivo
