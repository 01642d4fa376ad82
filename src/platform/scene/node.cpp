/*
 * Keeps tree links, active state and cached world transforms in step as nodes are added, moved,
 * hidden or destroyed. Transform changes travel lazily: setters mark the subtree dirty, and a
 * getter recomputes by asking the parent first. Active state travels at once from parent to
 * children, because behaviours have to be told of it. Sibling lists, detaching, destruction and
 * behaviour registration go through the World.
 */
#include "platform/scene/node.h"

#include <algorithm>
#include <stdexcept>

#include "platform/scene/world.h"

namespace bivo {

// A child takes over its parent's hidden or destroyed state directly, with no refresh, as it has
// no behaviours yet.
Node::Node(World& world, Node* parent, std::string name)
    : world_(&world), parent_(parent), name_(std::move(name)) {
    activeInHierarchy_ = parent == nullptr || parent->activeInHierarchy_;
    destroyed_ = parent != nullptr && parent->destroyed_;
}

// Behaviour destructors reach the World through this node, so the World must outlive it.
Node::~Node() {
    // Children first, then this node's behaviours (members go in reverse order of declaration,
    // so make the order explicit).
    children_.clear();
    behaviours_.clear();
}

Node& Node::AddChild(std::string name) {
    children_.push_back(std::unique_ptr<Node>(new Node(*world_, this, std::move(name))));
    return *children_.back();
}

// Each step takes the first child with the wanted name and never backs up: with two children
// called "Panel", "Panel/Title" searches just the first. An empty name gives null, not this node.
Node* Node::FindChild(std::string_view nameOrPath) const {
    const Node* current = this;
    while (!nameOrPath.empty()) {
        const std::size_t slash = nameOrPath.find('/');
        const std::string_view part = nameOrPath.substr(0, slash);
        const Node* found = nullptr;
        for (const auto& child : current->children_) {
            if (child->name_ == part) {
                found = child.get();
                break;
            }
        }
        if (found == nullptr) {
            return nullptr;
        }
        current = found;
        if (slash == std::string_view::npos) {
            break;
        }
        nameOrPath.remove_prefix(slash + 1);
    }
    return current == this ? nullptr : const_cast<Node*>(current);
}

// A child's whole subtree is searched before its next sibling, so a deep match in an early branch
// wins over a direct child further on.
Node* Node::FindDescendant(std::string_view name) const {
    for (const auto& child : children_) {
        if (child->name_ == name) {
            return child.get();
        }
        if (Node* found = child->FindDescendant(name)) {
            return found;
        }
    }
    return nullptr;
}

void Node::SetParent(Node& newParent, bool keepWorldPosition) {
    if (&newParent == parent_) {
        return;
    }
    // Climb from the new parent to its root; meeting this node would mean a cycle. This runs
    // before anything is changed, so a throw leaves the tree as it was.
    for (const Node* n = &newParent; n != nullptr; n = n->parent_) {
        if (n == this) {
            throw std::invalid_argument("A node cannot become a child of itself: " + name_);
        }
    }
    // Read while the old parents still apply; after the move the same local values give another
    // place.
    const Vec3 worldPosition = GetWorldPosition();
    std::unique_ptr<Node> self = world_->DetachNode(*this);
    parent_ = &newParent;
    // Only roots can be kept, and this node now has a parent.
    kept_ = false;
    newParent.children_.push_back(std::move(self));
    MarkTransformDirty(true);
    // Only the position is restored; rotation and scale stay local and so follow the new parent.
    if (keepWorldPosition) {
        SetWorldPosition(worldPosition);
    }
    // A live node joining a destroyed parent must share its fate, as a newly added child does.
    if (newParent.destroyed_ && !destroyed_) {
        Destroy();
    }
    UpdateActiveInHierarchy(newParent.activeInHierarchy_);
}

std::size_t Node::GetSiblingIndex() const {
    const auto& list = world_->SiblingsOf(*this);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) {
            return i;
        }
    }
    return 0;
}

void Node::SetSiblingIndex(std::size_t index) {
    auto& list = world_->SiblingsOf(*this);
    const std::size_t from = GetSiblingIndex();
    // The list contains this node, so size() - 1 cannot wrap below zero.
    index = std::min(index, list.size() - 1);
    if (from == index) {
        return;
    }
    // The index is the final place, counted after removal: moving A to 2 in A B C D leaves B C D,
    // then gives B C A D. Only the owning pointers move, so references to nodes stay valid.
    std::unique_ptr<Node> self = std::move(list[from]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

void Node::SetAsLastSibling() {
    SetSiblingIndex(world_->SiblingsOf(*this).size() - 1);
}

std::string Node::GetPath() const {
    return parent_ == nullptr ? name_ : parent_->GetPath() + "/" + name_;
}

void Node::Destroy() {
    if (destroyed_) {
        return;
    }
    world_->MarkDestroyed(*this);
}

void Node::SetKeepAcrossScenes() {
    if (parent_ != nullptr) {
        throw std::invalid_argument("Only a root node can be kept across scenes: " + GetPath());
    }
    world_->KeepRoot(*this);
}

void Node::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    // The flag is this node's own wish; a hidden parent still keeps the node inactive.
    UpdateActiveInHierarchy(parent_ == nullptr || parent_->activeInHierarchy_);
}

void Node::UpdateActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    // An unchanged result ends the walk, as nothing below can change either. Switching a panel off
    // inside a hidden canvas thus notifies no behaviour.
    if (now == activeInHierarchy_) {
        return;
    }
    // Set before the refresh, so callbacks already see the new state.
    activeInHierarchy_ = now;
    // By index: callbacks may add behaviours or children.
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        world_->RefreshBehaviourState(*behaviours_[i]);
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
        // Passes the member, not `now`: a callback above may have switched this node again.
        children_[i]->UpdateActiveInHierarchy(activeInHierarchy_);
    }
}

void Node::SetLocalPosition(Vec3 position) {
    if (position == localPosition_) {
        return;
    }
    localPosition_ = position;
    MarkTransformDirty();
}

void Node::SetLocalScale(Vec2 scale) {
    if (scale == localScale_) {
        return;
    }
    localScale_ = scale;
    MarkTransformDirty();
}

void Node::SetLocalRotation(float degrees) {
    if (degrees == localRotation_) {
        return;
    }
    localRotation_ = degrees;
    MarkTransformDirty();
}

void Node::MarkTransformDirty(bool force) {
    // A dirty node's whole subtree is dirty already.
    if (worldDirty_ && !force) {
        return;
    }
    worldDirty_ = true;
    for (const auto& child : children_) {
        child->MarkTransformDirty(force);
    }
}

void Node::RecomputeWorld() const {
    const Affine2 local = Affine2::Compose(localPosition_.XY(), localRotation_, localScale_);
    if (parent_ != nullptr) {
        // Asking the parent cleans the chain up to the root before this node is marked clean. The
        // parent's transform stands on the left so that the local one applies first.
        worldTransform_ = parent_->GetWorldTransform() * local;
        worldZ_ = parent_->GetWorldZ() + localPosition_.z;
    } else {
        worldTransform_ = local;
        worldZ_ = localPosition_.z;
    }
    worldDirty_ = false;
}

const Affine2& Node::GetWorldTransform() const {
    if (worldDirty_) {
        RecomputeWorld();
    }
    return worldTransform_;
}

float Node::GetWorldZ() const {
    if (worldDirty_) {
        RecomputeWorld();
    }
    return worldZ_;
}

Vec3 Node::GetWorldPosition() const {
    const Affine2& t = GetWorldTransform();
    // worldZ_ can be read directly, since GetWorldTransform has just refreshed both cached values.
    return {t.tx, t.ty, worldZ_};
}

void Node::SetWorldPosition(Vec3 position) {
    if (parent_ == nullptr) {
        SetLocalPosition(position);
        return;
    }
    // Undoes the parent's transform: under a parent at (10, 0) with scale 2, world (14, 0) becomes
    // local (2, 0). Depth only adds up and is not scaled, so a subtraction is enough for z.
    const Vec2 local = parent_->GetWorldTransform().Inverse().Apply(position.XY());
    SetLocalPosition({local.x, local.y, position.z - parent_->GetWorldZ()});
}

SpriteRenderer& Node::AddSprite(std::string sprite) {
    // A second call replaces the file name but keeps colour, size and other settings, and earlier
    // references stay valid.
    if (!sprite_) {
        sprite_ = std::make_unique<SpriteRenderer>();
    }
    sprite_->sprite = std::move(sprite);
    return *sprite_;
}

TextRenderer& Node::AddText(std::string text) {
    if (!text_) {
        text_ = std::make_unique<TextRenderer>();
    }
    text_->text = std::move(text);
    return *text_;
}

RectTransform& Node::AddRectTransform() {
    if (!rect_) {
        rect_ = std::make_unique<RectTransform>();
    }
    return *rect_;
}

void Node::AttachBehaviour(std::unique_ptr<Behaviour> behaviour) {
    Behaviour& b = *behaviour;
    // The node link and ownership come first, so that callbacks started by the refresh can use
    // GetNode and find the behaviour on its node. On a destroyed node it is registered but not
    // refreshed.
    b.node_ = this;
    behaviours_.push_back(std::move(behaviour));
    world_->RegisterBehaviour(b);
    if (!destroyed_) {
        world_->RefreshBehaviourState(b);
    }
}

}  // namespace bivo
