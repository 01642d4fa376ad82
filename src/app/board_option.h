#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/types.h"

namespace bivo {

class BivoGameManager;
class Engine;

// A board named on the command line as "DIFF:N" ("EASY:5", "insane:12"; the difficulty's name in
// any letter case, or its number 1-5).
struct BivoBoardChoice {
    BivoDifficultyType diff = BivoDifficultyType::EASY;
    int boardNum = 1;
};

// The choice written in the text, or none when it is not of that form.
std::optional<BivoBoardChoice> ParseBoardChoice(std::string_view text);

// Opens a board directly: selects it in the game manager, starts or continues its match and asks
// for "SceneMatch". Returns an error text (and opens nothing) when the text is not a board choice
// or the board does not exist; none on success.
std::optional<std::string> OpenBoardFromCommandLine(Engine& engine, BivoGameManager& gameManager,
                                                    std::string_view text);

}  // namespace bivo
