#pragma once

#include <string>

#include "platform/render/math.h"
#include "platform/scene/node.h"

namespace bivo {

// Ready-made pictures for the tutorial's full-screen panels, built as UI subtrees under a
// parent of the panel. Each one runs by itself once built.

// The 600 x 600 tent placement picture: a 3 x 3 grid of 200-unit squares with a tree in the
// centre and a tent ("Tent", with its marks "MarkValid" and "MarkInvalid") walking round it.
Node& BuildTutorialTentTreePlacementIllustration(Node& parent,
                                                 std::string name = "TutorialTentAdjToTree");

// A hand that taps an interface element: an image of the given size that cycles up, pressing
// and hidden (see BivoTutorialHandClickAnimHelper).
Node& BuildTutorialHandClickUi(Node& parent, std::string name, Vec2 size, float timeClickAnim,
                               float timeDelayBetweenClicks, float timeDelayToStartFirstAnim);

// The pinch explainer: two fingers drawn apart and together in turn (see
// BivoExplainAnimPinchHelperScript).
Node& BuildExplainPinchIllustration(Node& parent, std::string name = "ExplainPinch",
                                    Vec2 size = {160.0f, 160.0f});

// The drag explainer: a pressing hand that sways 30 units left and right.
Node& BuildExplainDragIllustration(Node& parent, std::string name = "ExplainDrag",
                                   Vec2 size = {160.0f, 160.0f});

}  // namespace bivo
