/*
 * Runs the template to build its subtree under the parent, then overwrites the root's name and
 * local transform with the caller's values.
 */
#include "platform/scene/node_template.h"

namespace bivo {

Node& Instantiate(const NodeTemplate& nodeTemplate, Node& parent, std::string name,
                  Vec3 localPosition, Vec2 localScale, float localRotation) {
    Node& root = nodeTemplate(parent);
    root.SetName(std::move(name));
    root.SetLocalPosition(localPosition);
    root.SetLocalScale(localScale);
    root.SetLocalRotation(localRotation);
    return root;
}

}  // namespace bivo
