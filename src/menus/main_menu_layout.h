#pragma once

namespace bivo {

class Scene;

// Builds the main menu ("SceneMainMenu"): the root "ScreenMainMenu" with BivoMainMenuScript and
// the "Canvas" with the top bar (coins, sound toggle), the title, the five difficulty buttons and
// the daily reward panel.
void BuildSceneMainMenu(Scene& scene);

}  // namespace bivo
