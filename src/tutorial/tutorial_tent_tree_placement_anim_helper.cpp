/*
 * Turns elapsed frame time into an index, and the index into a position and a mark. Awake places
 * the element once, so it stands correctly before the first Update.
 */
#include "tutorial/tutorial_tent_tree_placement_anim_helper.h"

#include <algorithm>

#include "platform/device/engine.h"

namespace bivo {

std::int32_t BivoTutorialTentTreePlacementAnimHelper::GetCurrentSquareIndex() const {
    const auto k = static_cast<std::int32_t>(totalAnimTime / TIME_PER_SQUARE);
    return std::clamp(k, 0, static_cast<std::int32_t>(lineIndexesByAnim.size()) - 1);
}

void BivoTutorialTentTreePlacementAnimHelper::Update() {
    totalAnimTime += static_cast<float>(GetEngine().GetDeltaTime());
    // A round lasts 6.4 s; the excess is dropped, not carried over.
    if (totalAnimTime >= TIME_PER_SQUARE * static_cast<float>(lineIndexesByAnim.size())) {
        totalAnimTime = 0.0f;
    }
    ApplySquare();
}

void BivoTutorialTentTreePlacementAnimHelper::ApplySquare() {
    const auto k = static_cast<std::size_t>(GetCurrentSquareIndex());
    const std::int32_t line = lineIndexesByAnim[k];
    const std::int32_t col = colIndexesByAnim[k];
    GetNode().SetLocalPosition(static_cast<float>(col) * SQUARE_CANVAS_UNITS,
                               static_cast<float>(line) * SQUARE_CANVAS_UNITS);
    // Only an orthogonal neighbour of the centre (1, 1) may hold the tree's tent.
    const bool isValid = line == 1 || col == 1;
    if (linkValid != nullptr) {
        linkValid->SetActive(isValid);
    }
    if (linkInvalid != nullptr) {
        linkInvalid->SetActive(!isValid);
    }
}

}  // namespace bivo
