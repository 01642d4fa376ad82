#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/scene/node.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text_input.h"
#include "platform/ui/ui_internal.h"
#include "platform/ui/ui_pointer_target.h"

namespace bivo {

using ui_detail::IsShown;
using ui_detail::SortBySortingOrder;

namespace {

bool BlocksRaycasts(const Node& node) {
    for (std::size_t i = 0; i < node.GetBehaviourCount(); ++i) {
        if (const auto* g = dynamic_cast<const CanvasGroup*>(&node.GetBehaviourAt(i))) {
            if (!g->blocksRaycasts) {
                return false;
            }
        }
    }
    return true;
}

void CollectHits(Node& node, Vec2 point, std::vector<Node*>& out) {
    if (!BlocksRaycasts(node)) {
        return;
    }
    const RectTransform* rt = node.GetRectTransform();
    if (rt != nullptr) {
        const SpriteRenderer* s = node.GetSprite();
        const TextRenderer* t = node.GetText();
        const bool target = (s != nullptr && s->enabled && s->raycastTarget) ||
                            (t != nullptr && t->enabled && t->raycastTarget);
        if (target && rt->canvasRect.Contains(point)) {
            out.push_back(&node);
        }
    }
    for (std::size_t i = 0; i < node.GetChildCount(); ++i) {
        Node& child = node.GetChild(i);
        if (IsShown(child)) {
            CollectHits(child, point, out);
        }
    }
}

bool IsInteractableHere(const Node& node) {
    for (const Node* n = &node; n != nullptr; n = n->GetParent()) {
        for (std::size_t i = 0; i < n->GetBehaviourCount(); ++i) {
            if (const auto* g = dynamic_cast<const CanvasGroup*>(&n->GetBehaviourAt(i))) {
                if (!g->interactable) {
                    return false;
                }
            }
        }
    }
    return true;
}

// The first pointer target from a node up through its parents.
UiPointerTarget* FindTarget(Node& hit, Node*& owner) {
    for (Node* n = &hit; n != nullptr; n = n->GetParent()) {
        for (std::size_t i = 0; i < n->GetBehaviourCount(); ++i) {
            Behaviour& b = n->GetBehaviourAt(i);
            if (auto* t = dynamic_cast<UiPointerTarget*>(&b)) {
                if (b.IsActiveAndEnabled()) {
                    owner = n;
                    return t;
                }
            }
        }
    }
    owner = nullptr;
    return nullptr;
}

}  // namespace

void UiSystem::HitTestAll(const World& world, Vec2 screenPoint, std::vector<Node*>& out) const {
    out.clear();
    // Canvases are found again: a hit test may come between layout passes.
    std::vector<Canvas*> canvases;
    world.ForEachRoot([&](Node& root) {
        if (IsShown(root)) {
            if (Canvas* c = root.GetBehaviour<Canvas>(); c != nullptr && c->IsActiveAndEnabled()) {
                canvases.push_back(c);
            }
        }
    });
    SortBySortingOrder(canvases);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        hitScratch_.clear();
        CollectHits((*it)->GetNode(), (*it)->ScreenToCanvas(screenPoint), hitScratch_);
        // Later in the tree is drawn in front: frontmost first.
        out.insert(out.end(), hitScratch_.rbegin(), hitScratch_.rend());
    }
}

std::vector<Node*> UiSystem::HitTestAll(const World& world, Vec2 screenPoint) const {
    std::vector<Node*> out;
    HitTestAll(world, screenPoint, out);
    return out;
}

void UiSystem::SetFocusedInput(TextInput* input) {
    if (focused_ == input) {
        return;
    }
    TextInput* previous = focused_;
    focused_ = input;
    if (previous != nullptr && previous->IsFocused()) {
        previous->SetFocused(false);
    }
}

void UiSystem::ForgetTarget(const UiPointerTarget* target) {
    if (pressed_ == target) {
        pressed_ = nullptr;
        pressedNode_ = nullptr;
    }
    if (focused_ != nullptr && static_cast<const UiPointerTarget*>(focused_) == target) {
        focused_ = nullptr;
    }
}

void UiSystem::ProcessPointer(World& world, const UiPointerFrame& frame) {
    auto canvasPointFor = [&](const Node& node) {
        const Node* root = &node;
        while (root->GetParent() != nullptr) {
            root = root->GetParent();
        }
        const Canvas* c = root->GetBehaviour<Canvas>();
        return c != nullptr ? c->ScreenToCanvas(frame.position) : frame.position;
    };
    if (frame.present && frame.down) {
        if (pressed_ != nullptr) {
            pressed_->OnPointerCancel();
            pressed_ = nullptr;
            pressedNode_ = nullptr;
        }
        HitTestAll(world, frame.position, pressHits_);
        Node* owner = nullptr;
        UiPointerTarget* target =
            pressHits_.empty() ? nullptr : FindTarget(*pressHits_.front(), owner);
        if (focused_ != nullptr && static_cast<UiPointerTarget*>(focused_) != target) {
            SetFocusedInput(nullptr);
        }
        if (target != nullptr && target->IsInteractable() && IsInteractableHere(*owner)) {
            pressed_ = target;
            pressedNode_ = owner;
            target->OnPointerDown(canvasPointFor(*owner));
        }
    }
    if (pressed_ != nullptr && pressedNode_ != nullptr) {
        const Vec2 p = canvasPointFor(*pressedNode_);
        const RectTransform* rt = pressedNode_->GetRectTransform();
        const bool inside = rt != nullptr && rt->canvasRect.Contains(p);
        if (frame.up || !frame.present) {
            UiPointerTarget* target = pressed_;
            pressed_ = nullptr;
            pressedNode_ = nullptr;
            target->OnPointerUp(p, inside);
        } else if (frame.held) {
            pressed_->OnPointerDrag(p, inside);
        }
    }
    if (focused_ != nullptr && (!frame.typedText.empty() || frame.backspaces > 0 || frame.submit)) {
        focused_->ApplyTyping(frame.typedText, frame.backspaces, frame.submit);
    }
}

}  // namespace bivo
