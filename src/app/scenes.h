#pragma once

namespace bivo {

class Engine;

// Registers every scene of the game with the engine (see scenes.cpp).
void RegisterScenes(Engine& engine);

}  // namespace bivo
