#pragma once

namespace bivo {

// The game's scenes, by the names the engine registers and loads them under.
inline constexpr const char* SCENE_MAIN_MENU = "SceneMainMenu";
inline constexpr const char* SCENE_SEL_BOARDS = "SceneSelBoards";
inline constexpr const char* SCENE_MATCH = "SceneMatch";
inline constexpr const char* SCENE_DAILY = "SceneDaily";
inline constexpr const char* SCENE_STATISTICS = "SceneStatistics";
inline constexpr const char* SCENE_BOARD_GEN = "SceneBoardGen";

}  // namespace bivo
