#pragma once

#include <array>
#include <cstdint>

#include "platform/scene/behaviour.h"
#include "platform/scene/node.h"

namespace bivo {

// The illustration of where a tent may stand: the element (a tent) walks round the eight
// squares of a 3 x 3 grid whose centre holds the tree, 0.8 s on each, and shows the valid mark
// on the four orthogonal neighbours and the invalid mark on the diagonal ones. Squares are 200
// interface units apart; the element's anchored position is (col, line) x 200.
class BivoTutorialTentTreePlacementAnimHelper : public Behaviour {
public:
    static constexpr float TIME_PER_SQUARE = 0.8f;
    static constexpr float SQUARE_CANVAS_UNITS = 200.0f;
    static constexpr std::array<std::int32_t, 8> lineIndexesByAnim = {2, 2, 1, 0, 0, 0, 1, 2};
    static constexpr std::array<std::int32_t, 8> colIndexesByAnim = {1, 2, 2, 2, 1, 0, 0, 0};

    float totalAnimTime = 0.0f;
    Node* linkValid = nullptr;
    Node* linkInvalid = nullptr;

    // The square the element stands on now (0 ... 7).
    std::int32_t GetCurrentSquareIndex() const;

protected:
    void Awake() override { ApplySquare(); }
    void Update() override;

private:
    void ApplySquare();
};

}  // namespace bivo
