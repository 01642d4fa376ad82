#pragma once

namespace bivo {

class Engine;

// Registers "SceneBoardGen", the board generation screen.
void RegisterBoardGenScene(Engine& engine);

}  // namespace bivo
