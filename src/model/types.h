#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/game_error.h"

namespace bivo {

// One square of the grid: line from 0 at the top, column from 0 at the left.
struct SquarePos {
    std::int32_t line = 0;
    std::int32_t col = 0;

    constexpr SquarePos() = default;
    constexpr SquarePos(std::int32_t lineIn, std::int32_t colIn) : line(lineIn), col(colIn) {}

    friend constexpr bool operator==(const SquarePos&, const SquarePos&) = default;
    friend constexpr auto operator<=>(const SquarePos&, const SquarePos&) = default;
};

enum class BivoDifficultyType : std::int32_t {
    EASY = 0,
    MEDIUM = 1,
    HARD = 2,
    EXTREME = 3,
    INSANE = 4
};

// The player's marking of a square that holds no tree; tree squares stay UNKNOWN.
enum class BivoSquareState : std::int32_t { UNKNOWN = 0, GRASS = 1, TENT = 2 };

// A tree's link: not linked, or the direction from the tree to its tent. INVALID_POS and
// INVALID_NOT_TREE are answers of queries and are never stored for a tree.
enum class BivoLinkDirectionType : std::int32_t {
    INVALID_POS = 0,
    INVALID_NOT_TREE = 1,
    TREE_NOT_LINKED = 2,
    LINK_UP = 3,
    LINK_RIGHT = 4,
    LINK_DOWN = 5,
    LINK_LEFT = 6
};

// The four screen directions (pan arrows, solver sweeps).
enum class BivoDirectionType : std::int32_t { UP = 0, RIGHT = 1, DOWN = 2, LEFT = 3 };

// Which of the three files of one save a path names.
enum class SaveFileType : std::int32_t { MAIN_FILE = 0, TEMP_WRITE = 1, PREV_FILE = 2 };

// Shared body of the name tables: the value names in value order, and the conversions.
template <typename E, std::size_t N>
class BivoEnumNameTable {
public:
    static constexpr std::size_t COUNT = N;

    static std::string GetStringOfType(E value, const std::array<std::string_view, N>& names) {
        const auto index = static_cast<std::int64_t>(value);
        if (index < 0 || index >= static_cast<std::int64_t>(N)) {
            throw GameError("Unknown type: " + std::to_string(index));
        }
        return std::string(names[static_cast<std::size_t>(index)]);
    }

    static E GetTypeFromString(std::string_view text,
                               const std::array<std::string_view, N>& names) {
        for (std::size_t i = 0; i < N; ++i) {
            if (names[i] == text) {
                return static_cast<E>(i);
            }
        }
        throw GameError("Unknown type: " + std::string(text));
    }
};

class BivoDifficultyTypeMethods {
public:
    static constexpr std::array<BivoDifficultyType, 5> enumTypesArray = {
        BivoDifficultyType::EASY, BivoDifficultyType::MEDIUM, BivoDifficultyType::HARD,
        BivoDifficultyType::EXTREME, BivoDifficultyType::INSANE};
    static constexpr std::array<std::string_view, 5> enumNames = {"EASY", "MEDIUM", "HARD",
                                                                  "EXTREME", "INSANE"};

    // Difficulty number 1 ... 5 to the difficulty; any other number is an index error.
    static BivoDifficultyType GetTypeFromDiffNum(std::int32_t diffNum);
    static std::int32_t GetDiffNumFromType(BivoDifficultyType type) {
        return static_cast<std::int32_t>(type) + 1;
    }
    static std::string GetStringOfType(BivoDifficultyType type) {
        return BivoEnumNameTable<BivoDifficultyType, 5>::GetStringOfType(type, enumNames);
    }
    // Exact, case-sensitive match of the difficulty name.
    static BivoDifficultyType GetTypeFromString(std::string_view text) {
        return BivoEnumNameTable<BivoDifficultyType, 5>::GetTypeFromString(text, enumNames);
    }
};

class BivoSquareStateMethods {
public:
    static constexpr std::array<BivoSquareState, 3> enumTypesArray = {
        BivoSquareState::UNKNOWN, BivoSquareState::GRASS, BivoSquareState::TENT};
    static constexpr std::array<std::string_view, 3> enumNames = {"UNKNOWN", "GRASS", "TENT"};

    static std::string GetStringOfType(BivoSquareState type) {
        return BivoEnumNameTable<BivoSquareState, 3>::GetStringOfType(type, enumNames);
    }
    static BivoSquareState GetTypeFromString(std::string_view text) {
        return BivoEnumNameTable<BivoSquareState, 3>::GetTypeFromString(text, enumNames);
    }
};

class BivoLinkDirectionTypeMethods {
public:
    static constexpr std::array<BivoLinkDirectionType, 7> enumTypesArray = {
        BivoLinkDirectionType::INVALID_POS,     BivoLinkDirectionType::INVALID_NOT_TREE,
        BivoLinkDirectionType::TREE_NOT_LINKED, BivoLinkDirectionType::LINK_UP,
        BivoLinkDirectionType::LINK_RIGHT,      BivoLinkDirectionType::LINK_DOWN,
        BivoLinkDirectionType::LINK_LEFT};
    static constexpr std::array<std::string_view, 7> enumNames = {
        "INVALID_POS", "INVALID_NOT_TREE", "TREE_NOT_LINKED", "LINK_UP",
        "LINK_RIGHT",  "LINK_DOWN",        "LINK_LEFT"};

    static std::string GetStringOfType(BivoLinkDirectionType type) {
        return BivoEnumNameTable<BivoLinkDirectionType, 7>::GetStringOfType(type, enumNames);
    }
    static BivoLinkDirectionType GetTypeFromString(std::string_view text) {
        return BivoEnumNameTable<BivoLinkDirectionType, 7>::GetTypeFromString(text, enumNames);
    }
};

class BivoDirectionTypeMethods {
public:
    static constexpr std::array<BivoDirectionType, 4> enumTypesArray = {
        BivoDirectionType::UP, BivoDirectionType::RIGHT, BivoDirectionType::DOWN,
        BivoDirectionType::LEFT};
    static constexpr std::array<std::string_view, 4> enumNames = {"UP", "RIGHT", "DOWN", "LEFT"};

    static std::string GetStringOfType(BivoDirectionType type) {
        return BivoEnumNameTable<BivoDirectionType, 4>::GetStringOfType(type, enumNames);
    }
    static BivoDirectionType GetTypeFromString(std::string_view text) {
        return BivoEnumNameTable<BivoDirectionType, 4>::GetTypeFromString(text, enumNames);
    }
};

}  // namespace bivo
