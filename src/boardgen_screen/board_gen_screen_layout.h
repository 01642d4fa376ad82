#pragma once

#include <string>

#include "model/types.h"

namespace bivo {

class Scene;

namespace board_gen_layout {

// Where BivoBoardGenScreenScript finds its nodes.
inline constexpr const char* PATH_INPUT_FIRST_BOARD_NUM = "Canvas/InputFirstBoardNum";
inline constexpr const char* PATH_INPUT_LAST_BOARD_NUM = "Canvas/InputLastBoardNum";
inline constexpr const char* PATH_INPUT_BOARD_RAW_TEXT = "Canvas/InputBoardRawText";
inline constexpr const char* PATH_BUTTON_GENERATE = "Canvas/ButtonGenerate";
inline constexpr const char* PATH_BUTTON_RUN_DEBUG_SOLVER = "Canvas/ButtonRunDebugSolver";
// Inside a toggle: the mark shown while its difficulty is on.
inline constexpr const char* TOGGLE_CHECK_NAME = "Box/Check";

// "Canvas/Toggles/ToggleEasy" ... "Canvas/Toggles/ToggleInsane".
std::string TogglePath(BivoDifficultyType diff);

}  // namespace board_gen_layout

// Builds the board generation screen ("SceneBoardGen"): the root "ScreenBoardGen" with
// BivoBoardGenScreenScript and the "Canvas" with the two board-number fields, the five
// difficulty toggles, the generate button, the board-line field and the solver button. The
// labels are plain English: this is a development screen.
void BuildSceneBoardGen(Scene& scene);

}  // namespace bivo
