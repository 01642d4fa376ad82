#pragma once

#include <cstdint>

#include "model/types.h"
#include "platform/render/math.h"

namespace bivo {

// What a gesture on the board asks of it, as a value. The touch reader collects the frame's in
// the order their samples came; the match screen turns each into its command (a tap's move, a
// square a drag opens, a link a drag makes, a right-click's step back). Pans and zooms, which
// change no board, go to the camera directly.
enum class BivoBoardGestureType : std::int32_t {
    TAP_AT_WORLD = 0,
    RIGHT_CLICK_AT_WORLD = 1,
    OPEN_SQUARE = 2,
    TOGGLE_LINK = 3
};

struct BivoBoardGesture {
    BivoBoardGestureType type = BivoBoardGestureType::TAP_AT_WORLD;
    Vec2 world{};            // TAP_AT_WORLD, RIGHT_CLICK_AT_WORLD
    std::int32_t line = -1;  // OPEN_SQUARE: the square; TOGGLE_LINK: the tree
    std::int32_t col = -1;
    std::int32_t dragId = 0;  // OPEN_SQUARE: the drag whose undo group it joins
    BivoLinkDirectionType link = BivoLinkDirectionType::TREE_NOT_LINKED;  // TOGGLE_LINK

    static BivoBoardGesture TapAtWorld(Vec2 world) {
        return {BivoBoardGestureType::TAP_AT_WORLD, world};
    }
    static BivoBoardGesture RightClickAtWorld(Vec2 world) {
        return {BivoBoardGestureType::RIGHT_CLICK_AT_WORLD, world};
    }
    static BivoBoardGesture OpenSquare(std::int32_t line, std::int32_t col, std::int32_t dragId) {
        return {BivoBoardGestureType::OPEN_SQUARE, {}, line, col, dragId};
    }
    static BivoBoardGesture ToggleLink(std::int32_t treeLine, std::int32_t treeCol,
                                       BivoLinkDirectionType link) {
        return {BivoBoardGestureType::TOGGLE_LINK, {}, treeLine, treeCol, 0, link};
    }
};

}  // namespace bivo
