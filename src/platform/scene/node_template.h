#pragma once

#include <functional>
#include <string>

#include "platform/render/math.h"
#include "platform/scene/node.h"

namespace bivo {

// A template is a function that builds a subtree under a parent and returns the subtree's root
// ("the tree-square template", "the header template"). Screens keep templates as values and
// create copies at run time with Instantiate.
using NodeTemplate = std::function<Node&(Node& parent)>;

// Builds a copy of the template under parent and gives its root a name, local position, scale
// and rotation (degrees about z).
Node& Instantiate(const NodeTemplate& nodeTemplate, Node& parent, std::string name,
                  Vec3 localPosition = {}, Vec2 localScale = {1.0f, 1.0f},
                  float localRotation = 0.0f);

}  // namespace bivo
