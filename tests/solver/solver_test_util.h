#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "solver/solver_match.h"

namespace bivo {

// One column of the solver grid in the characters of GetBoardChar, top to bottom.
inline std::string ColumnText(const BivoSolverMatch& match, std::int32_t col) {
    std::string text;
    for (std::int32_t l = 0; l < match.numLines; ++l) {
        text.push_back(match.GetBoardChar(l, col));
    }
    return text;
}

// The resources folder the tests read the shipped board lists from.
inline std::filesystem::path ShippedResourcesDir() {
    if (const char* env = std::getenv("BIVO_RESOURCES_DIR")) {
        return env;
    }
    return BIVO_SOURCE_RESOURCES_DIR;
}

// The lines of one shipped board list; empty when the file cannot be read.
inline std::vector<std::string> ReadShippedList(const std::string& fileName) {
    std::ifstream in(ShippedResourcesDir() / fileName);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

}  // namespace bivo
