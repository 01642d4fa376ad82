#pragma once

#include <cstdint>
#include <memory>

#include "match_screen/match_services.h"

namespace bivo {

class Scene;

// Builds the match screen ("SceneMatch") in a scene: the screen object with the controller, the
// camera and the touch recognisers, the world (background, squares container, title) and the UI
// (top bar, big star, coin count, settings panel). The services serve the screen for its life.
void BuildSceneMatch(Scene& scene, std::unique_ptr<BivoMatchServices> services,
                     std::uint64_t randomSeed = 0);

// Names of the screen's nodes, for the game and its tests.
inline constexpr const char* MATCH_SCREEN_ROOT = "ScreenMatch";
inline constexpr const char* MATCH_WORLD_ROOT = "WorldMatch";
inline constexpr const char* MATCH_SQUARES_CONTAINER = "WorldMatch/WorldContainerSquares";

}  // namespace bivo
