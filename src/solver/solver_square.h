#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/types.h"

namespace bivo {

// What the solver knows about one square. Trees are part of the board and never change.
enum class BivoSolverSquareState : std::int32_t { UNKNOWN = 0, GRASS = 1, TENT = 2, TREE = 3 };

class BivoSolverSquareStateMethods {
public:
    static constexpr std::array<BivoSolverSquareState, 4> enumTypesArray = {
        BivoSolverSquareState::UNKNOWN, BivoSolverSquareState::GRASS, BivoSolverSquareState::TENT,
        BivoSolverSquareState::TREE};
    static constexpr std::array<std::string_view, 4> enumNames = {"UNKNOWN", "GRASS", "TENT",
                                                                  "TREE"};

    static std::string GetStringOfType(BivoSolverSquareState type) {
        return BivoEnumNameTable<BivoSolverSquareState, 4>::GetStringOfType(type, enumNames);
    }
    // Exact, case-sensitive match; any other text fails with "Unknown type: " + text.
    static BivoSolverSquareState GetTypeFromString(std::string_view text) {
        return BivoEnumNameTable<BivoSolverSquareState, 4>::GetTypeFromString(text, enumNames);
    }
};

// One square of the solver's working grid.
struct BivoSolverSquare {
    // For a tree square: the position of the tree in the board's tree list; -1 otherwise.
    std::int32_t treeIndex = -1;
    // For a tent square: the treeIndex of the tree the tent is linked to; -1 while unlinked.
    std::int32_t tentIndex = -1;
    BivoSolverSquareState squareState = BivoSolverSquareState::UNKNOWN;

    void InitializeTree(std::int32_t treeIndexIn) {
        treeIndex = treeIndexIn;
        squareState = BivoSolverSquareState::TREE;
    }

    friend bool operator==(const BivoSolverSquare&, const BivoSolverSquare&) = default;
};

}  // namespace bivo
