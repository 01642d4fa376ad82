#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/board_raw.h"

namespace bivo::test {

// A board drawn as text rows: 'T' tree, '#' tent of the answer, anything else an empty square.
// Counts come from the tents; each tree is paired with an orthogonally next tent of its own.
std::shared_ptr<BivoStaticBoardRaw> BoardFromRows(
    const std::vector<std::string>& rows, BivoDifficultyType diff = BivoDifficultyType::MEDIUM,
    int boardNum = 3);

// The board line of such a drawing.
std::string BoardLineFromRows(const std::vector<std::string>& rows,
                              BivoDifficultyType diff = BivoDifficultyType::MEDIUM,
                              int boardNum = 3);

// A hand-made valid 33 x 33 grid with 222 trees (tents on even lines and columns).
std::vector<std::string> LargeBoardRows();

}  // namespace bivo::test
