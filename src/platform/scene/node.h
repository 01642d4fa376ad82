#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/render/math.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_renderer.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/rect_transform.h"

namespace bivo {

class Engine;
class World;

// One object of the scene tree. A node has a name, an active flag, a local transform (position
// x, y, z; scale x, y; rotation about z in degrees, counter-clockwise), an opacity that applies
// to its whole subtree, ordered children, and optionally a sprite, a text, a layout rectangle
// (UI nodes) and behaviours. Nodes are created by their parent (AddChild) or by a scene
// (Scene::CreateRoot) and owned by it; a node is never copied.
//
// Depth: smaller world z is nearer the viewer, so it is drawn in front; equal depths are drawn
// in tree order (later in front). World transforms are cached and recomputed only after a change.
class Node {
public:
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    ~Node();

    // --- Identity and tree -----------------------------------------------------------------
    const std::string& GetName() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Node* GetParent() const { return parent_; }
    World& GetWorld() const { return *world_; }
    Engine& GetEngine() const;  // defined with the engine (platform/device/engine.h)

    // Creates a child at the end of the children (drawn after its siblings).
    Node& AddChild(std::string name);
    std::size_t GetChildCount() const { return children_.size(); }
    Node& GetChild(std::size_t index) const { return *children_[index]; }
    // The first direct child with this name; a path "Panel/Title" walks down several levels.
    Node* FindChild(std::string_view nameOrPath) const;
    // The first node with this name anywhere below this one (depth first, in order).
    Node* FindDescendant(std::string_view name) const;
    // Moves this node under another parent (not under itself or its own subtree), at the end.
    // keepWorldPosition keeps where it is in the world; otherwise its local values are kept.
    void SetParent(Node& newParent, bool keepWorldPosition = false);
    std::size_t GetSiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsLastSibling();
    // Path from the root, "Canvas/Panel/Title" (for logs and tests).
    std::string GetPath() const;

    // Destroys the node and its subtree at the end of the frame (OnDisable/OnDestroy run then);
    // it is deactivated at once. Safe to call more than once and from the node's own behaviours.
    void Destroy();
    bool IsDestroyed() const { return destroyed_; }

    // Only a root node can be kept: it and its subtree survive scene switches.
    void SetKeepAcrossScenes();
    bool IsKeptAcrossScenes() const { return kept_; }

    // --- Activation ------------------------------------------------------------------------
    void SetActive(bool active);
    bool IsActiveSelf() const { return activeSelf_; }
    bool IsActiveInHierarchy() const { return activeInHierarchy_; }

    // --- Transform -------------------------------------------------------------------------
    Vec3 GetLocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 position);
    void SetLocalPosition(float x, float y) { SetLocalPosition({x, y, localPosition_.z}); }
    Vec2 GetLocalScale() const { return localScale_; }
    void SetLocalScale(Vec2 scale);
    void SetLocalScale(float uniform) { SetLocalScale({uniform, uniform}); }
    float GetLocalRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees);

    // World values: the parents' transforms applied (UI nodes: see RectTransform).
    Vec3 GetWorldPosition() const;
    void SetWorldPosition(Vec3 position);
    const Affine2& GetWorldTransform() const;
    float GetWorldZ() const;

    // --- Look ------------------------------------------------------------------------------
    // Multiplies the opacity of everything drawn by this node and its subtree (0-1).
    float GetOpacity() const { return opacity_; }
    void SetOpacity(float opacity) { opacity_ = opacity; }

    SpriteRenderer& AddSprite(std::string sprite = {});
    SpriteRenderer* GetSprite() const { return sprite_.get(); }
    void RemoveSprite() { sprite_.reset(); }
    TextRenderer& AddText(std::string text = {});
    TextRenderer* GetText() const { return text_.get(); }
    void RemoveText() { text_.reset(); }

    // A UI node has a layout rectangle; its local position is then its anchored position.
    RectTransform& AddRectTransform();
    RectTransform* GetRectTransform() const { return rect_.get(); }
    void SetLayoutGroup(LayoutGroup* group) { layoutGroup_ = group; }
    LayoutGroup* GetLayoutGroup() const { return layoutGroup_; }

    // --- Behaviours ------------------------------------------------------------------------
    // Creates a behaviour on this node: Awake runs at once when the node is active in the
    // hierarchy (else on its first activation), then OnEnable; Start runs before its first
    // Update, in the next Update step.
    template <typename T, typename... Args>
    T& AddBehaviour(Args&&... args) {
        static_assert(std::is_base_of_v<Behaviour, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        AttachBehaviour(std::move(owned));
        return ref;
    }
    // The first behaviour of type T on this node, or null.
    template <typename T>
    T* GetBehaviour() const {
        for (const auto& b : behaviours_) {
            if (auto* t = dynamic_cast<T*>(b.get())) {
                return t;
            }
        }
        return nullptr;
    }
    // The first T on this node or the nearest ancestor that has one.
    template <typename T>
    T* GetBehaviourInParent() const {
        for (const Node* n = this; n != nullptr; n = n->parent_) {
            if (T* t = n->GetBehaviour<T>()) {
                return t;
            }
        }
        return nullptr;
    }
    // Every T on this node and below it, in tree order.
    template <typename T>
    std::vector<T*> GetBehavioursInChildren() const {
        std::vector<T*> out;
        CollectBehaviours(out);
        return out;
    }
    std::size_t GetBehaviourCount() const { return behaviours_.size(); }
    Behaviour& GetBehaviourAt(std::size_t index) const { return *behaviours_[index]; }

private:
    friend class World;
    friend class Scene;
    Node(World& world, Node* parent, std::string name);

    void AttachBehaviour(std::unique_ptr<Behaviour> behaviour);
    template <typename T>
    void CollectBehaviours(std::vector<T*>& out) const {
        if (T* t = GetBehaviour<T>()) {
            out.push_back(t);
        }
        for (const auto& c : children_) {
            c->CollectBehaviours(out);
        }
    }
    void UpdateActiveInHierarchy(bool parentActive);
    void MarkTransformDirty(bool force = false);
    void RecomputeWorld() const;

    World* world_;
    Node* parent_;
    std::string name_;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
    std::unique_ptr<SpriteRenderer> sprite_;
    std::unique_ptr<TextRenderer> text_;
    std::unique_ptr<RectTransform> rect_;
    LayoutGroup* layoutGroup_ = nullptr;

    Vec3 localPosition_{};
    Vec2 localScale_{1.0f, 1.0f};
    float localRotation_ = 0.0f;
    float opacity_ = 1.0f;

    mutable Affine2 worldTransform_;
    mutable float worldZ_ = 0.0f;
    mutable bool worldDirty_ = true;

    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool kept_ = false;
};

}  // namespace bivo
