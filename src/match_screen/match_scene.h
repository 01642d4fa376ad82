#pragma once

namespace bivo {

class Engine;

// Registers "SceneMatch": the match screen over the game manager's current match.
void RegisterMatchScene(Engine& engine);

}  // namespace bivo
