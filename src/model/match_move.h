#pragma once

#include <cstdint>
#include <vector>

#include "model/types.h"

namespace bivo {

// What a player's action does to the match, as a value: the match applies one move at a time
// (BivoCurrentMatch::ApplyMove), as one undo group, with one victory check.
enum class BivoMoveType : std::int32_t {
    // A tap on a non-tree square: UNKNOWN -> GRASS -> TENT -> UNKNOWN (a tent loses its link).
    TOGGLE_SQUARE = 0,
    // A tap on a tree: its link moves clockwise to the next free tent, then back to none.
    TAP_TREE = 1,
    // A link drag between a tree and a tent: links them, or unlinks them if they were.
    TOGGLE_LINK = 2,
    // Unknown squares opened to grass: a whole row or column fill, or the squares a drag passes.
    OPEN_SQUARES = 3,
    // The tutorial puts squares back to grass; no undo step.
    TUTORIAL_FORCED_GRASS = 4,
    // A non-tree square takes a given state at once (a key for grass or tent, a right-click
    // stepping back through the tap's cycle); a tent that stops being one loses its link.
    SET_SQUARE = 5,
    // Several non-tree squares take given states at once, as one undo group (the next step done
    // for the player): squares[i] takes states[i], as SET_SQUARE would; then, with a tree in
    // `square` and a direction in `link`, that tree is linked to the tent in that direction.
    SET_SQUARES = 6
};

struct BivoMove {
    // OPEN_SQUARES: later squares of one drag join its undo group while no other move came in
    // between; JOIN_CURRENT_GROUP joins whatever group is current.
    static constexpr std::int32_t NO_DRAG = 0;
    static constexpr std::int32_t JOIN_CURRENT_GROUP = -1;

    BivoMoveType type = BivoMoveType::TOGGLE_SQUARE;
    SquarePos square{-1, -1};                                             // the square, or the tree
    BivoLinkDirectionType link = BivoLinkDirectionType::TREE_NOT_LINKED;  // TOGGLE_LINK
    std::vector<SquarePos> squares;  // OPEN_SQUARES, TUTORIAL_FORCED_GRASS
    std::int32_t dragId = NO_DRAG;
    BivoSquareState state = BivoSquareState::UNKNOWN;  // SET_SQUARE
    std::vector<BivoSquareState> states = {};          // SET_SQUARES, one per square

    static BivoMove ToggleSquare(std::int32_t line, std::int32_t col) {
        return {BivoMoveType::TOGGLE_SQUARE, {line, col}, {}, {}, NO_DRAG};
    }
    static BivoMove SetSquare(std::int32_t line, std::int32_t col, BivoSquareState state) {
        return {BivoMoveType::SET_SQUARE, {line, col}, {}, {}, NO_DRAG, state};
    }
    // The squares take their states; linkTree (when on the board) is then linked towards link.
    static BivoMove SetSquares(
        std::vector<SquarePos> squares, std::vector<BivoSquareState> states,
        SquarePos linkTree = {-1, -1},
        BivoLinkDirectionType link = BivoLinkDirectionType::TREE_NOT_LINKED) {
        return {BivoMoveType::SET_SQUARES, linkTree, link, std::move(squares), NO_DRAG, {},
                std::move(states)};
    }
    static BivoMove TapTree(std::int32_t line, std::int32_t col) {
        return {BivoMoveType::TAP_TREE, {line, col}, {}, {}, NO_DRAG};
    }
    static BivoMove ToggleLink(std::int32_t treeLine, std::int32_t treeCol,
                               BivoLinkDirectionType link) {
        return {BivoMoveType::TOGGLE_LINK, {treeLine, treeCol}, link, {}, NO_DRAG};
    }
    static BivoMove OpenSquares(std::vector<SquarePos> squares, std::int32_t dragId = NO_DRAG) {
        return {BivoMoveType::OPEN_SQUARES, {-1, -1}, {}, std::move(squares), dragId};
    }
    static BivoMove TutorialForcedGrass(std::vector<SquarePos> squares) {
        return {BivoMoveType::TUTORIAL_FORCED_GRASS, {-1, -1}, {}, std::move(squares), NO_DRAG};
    }
};

// What one move (or one undo) changed, for the screen to show: the squares whose state changed
// in the order they changed, the trees whose link changed, and the lines and columns whose
// counts changed (their headers).
struct BivoMoveResult {
    std::vector<SquarePos> squares;
    std::vector<SquarePos> trees;
    std::vector<std::int32_t> lines;
    std::vector<std::int32_t> cols;
    // This move finished the match.
    bool hasFinishedMatch = false;

    bool HasChanged() const { return !squares.empty() || !trees.empty(); }
};

}  // namespace bivo
