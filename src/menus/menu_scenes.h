#pragma once

namespace bivo {

class Engine;

// Registers "SceneMainMenu" and "SceneSelBoards".
void RegisterMenuScenes(Engine& engine);

}  // namespace bivo
