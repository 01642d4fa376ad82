#pragma once

#include <cstdint>
#include <memory>

#include "match_screen/match_services.h"

namespace bivo {

class Node;
class Scene;

// Builds the match screen ("SceneMatch") in a scene: the screen object with the controller, the
// camera and the touch recognisers, the world (background, squares container, title) and the UI
// (top bar, big star, coin count, settings panel). The services serve the screen for its life.
void BuildSceneMatch(Scene& scene, std::unique_ptr<BivoMatchServices> services,
                     std::uint64_t randomSeed = 0);

// The board's background: one colour, a 9:16 portrait picture (1 x 16/9 world units at scale 1),
// so that the camera's square scale of 2 x zoom x max(aspect, 9/16) x 1.1 covers the whole
// screen at any aspect. Added to the world root; the camera sizes and places it.
Node& BuildMatchBackground(Node& world);

// Names of the screen's nodes, for the game and its tests.
inline constexpr const char* MATCH_SCREEN_ROOT = "ScreenMatch";
inline constexpr const char* MATCH_WORLD_ROOT = "WorldMatch";
inline constexpr const char* MATCH_SQUARES_CONTAINER = "WorldMatch/WorldContainerSquares";

}  // namespace bivo
