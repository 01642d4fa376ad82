/*
 * Finds what lies under a pointer, carries presses, drags, hovers and releases to it, and hands
 * typed text to the focused input. A press stores its target, node and pointer key, and later
 * events with the same key go to that target even outside its rectangle. Two lists of keys outlive
 * the single press: pointers held down anywhere, and pointers pressed on the UI.
 * ProcessPointerEvent returns whether the UI claims the event. Handlers may drop the stored target
 * through ForgetTarget, so the state is set or cleared before they are called.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/scene/node.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text_input.h"
#include "platform/ui/ui_internal.h"
#include "platform/ui/ui_pointer_target.h"

namespace bivo {

using ui_detail::IsShown;
using ui_detail::SortBySortingOrder;

namespace {

// One group with blocksRaycasts off is enough to let points through. CollectHits then skips the
// whole subtree, not just this node.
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

// Adds hits in tree order, parents before their children. The caller checks that the first node is
// shown; the recursion checks the rest.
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
    // Children are tested even when the point misses the parent, because they may reach outside
    // its rectangle.
    for (std::size_t i = 0; i < node.GetChildCount(); ++i) {
        Node& child = node.GetChild(i);
        if (IsShown(child)) {
            CollectHits(child, point, out);
        }
    }
}

// A single group that is not interactable, on the node or above it, switches it off. Such a node
// is still hit, so it keeps pointers from what lies behind.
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
                // A disabled target is passed over and the search goes on upwards. A hit on a
                // label inside a button thus finds the button, with owner set to the button's
                // node.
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

// Fills out with the hits of all active canvases, frontmost first, so callers can take the front
// entry as the one touched.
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
    // Canvases are walked from last to first in sorting order, so hits on the front canvas precede
    // those behind it.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        // The scratch buffer is refilled for each canvas, so its hits can be reversed on their own
        // before they are appended.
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

// Tells the old input that it lost the focus; the new one is not notified here. Null clears the
// focus.
void UiSystem::SetFocusedInput(TextInput* input) {
    if (focused_ == input) {
        return;
    }
    TextInput* previous = focused_;
    // Stored before the old input is told, so a call back into this method sees the new state.
    focused_ = input;
    if (previous != nullptr && previous->IsFocused()) {
        previous->SetFocused(false);
    }
}

// Clears the stored pointers to a target without calling it, so none is left dangling once it is
// gone.
void UiSystem::ForgetTarget(const UiPointerTarget* target) {
    if (hovered_ == target) {
        hovered_ = nullptr;
    }
    if (pressed_ == target) {
        pressed_ = nullptr;
        pressedNode_ = nullptr;
    }
    // The cast to the base class makes both sides the same kind of pointer before they are
    // compared.
    if (focused_ != nullptr && static_cast<const UiPointerTarget*>(focused_) == target) {
        focused_ = nullptr;
    }
    if (keyFocus_ != nullptr && static_cast<const UiPointerTarget*>(keyFocus_) == target) {
        if (const RectTransform* rt = keyFocus_->GetNode().GetRectTransform()) {
            lostFocusAt_ = rt->canvasRect.Center();
            // The place is marked for use just when the ring was showing; ProcessKeys then moves
            // the focus to the nearest button.
            hasLostFocusAt_ = ringVisible_;
        }
        keyFocus_ = nullptr;
    }
}

namespace {

// The UI's own key for a pressed pointer: the mouse's buttons count as pointers of their own.
int UiPointerKey(const UiPointerEvent& e) {
    // Mouse buttons 0, 1 and 2 become -1, -1001 and -2001, while touches keep their own ids from 0
    // up, so the two cannot collide.
    return e.pointerId < 0 ? -1 - e.button * 1000 : e.pointerId;
}

bool Contains(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void Remove(std::vector<int>& ids, int id) {
    // Erases all equal entries, which matters for uiPointers_: a repeated press of one key can add
    // it twice.
    std::erase(ids, id);
}

}  // namespace

bool UiSystem::ProcessPointerEvent(World& world, const UiPointerEvent& event) {
    // Converts the event's position with the canvas at the root of the node's tree. Without a
    // canvas the screen position is returned unchanged.
    auto canvasPointFor = [&](const Node& node) {
        const Node* root = &node;
        while (root->GetParent() != nullptr) {
            root = root->GetParent();
        }
        const Canvas* c = root->GetBehaviour<Canvas>();
        return c != nullptr ? c->ScreenToCanvas(event.position) : event.position;
    };
    const bool isMouse = event.pointerId < 0;
    const bool isPrimaryButton = !isMouse || event.button == 0;
    const int key = UiPointerKey(event);
    const bool release = event.phase == UiPointerPhase::Up || event.phase == UiPointerPhase::Cancel;

    if (event.phase == UiPointerPhase::Down) {
        // Must be worked out before the key is added below. With pointer 0 held, a press of 1
        // counts as another, and a repeated press of 0 does not.
        const bool anotherHeld =
            !heldPointers_.empty() && !(heldPointers_.size() == 1 && heldPointers_.front() == key);
        if (isPrimaryButton && !Contains(heldPointers_, key)) {
            heldPointers_.push_back(key);
        }
        HitTestAll(world, event.position, pressHits_);
        const bool onUi = !pressHits_.empty();
        if (onUi) {
            uiPointers_.push_back(key);
        }
        // A second finger or another mouse button can be claimed by the UI, but it starts no press
        // of its own.
        if (!isPrimaryButton || anotherHeld) {
            return onUi;
        }
        // A press still open here never got its release, so it is cancelled before a new one
        // begins.
        if (pressed_ != nullptr) {
            pressed_->OnPointerCancel();
            pressed_ = nullptr;
            pressedNode_ = nullptr;
        }
        Node* owner = nullptr;
        UiPointerTarget* target = onUi ? FindTarget(*pressHits_.front(), owner) : nullptr;
        // Pressing anything but the focused input, empty space included, takes the focus away.
        if (focused_ != nullptr && static_cast<UiPointerTarget*>(focused_) != target) {
            SetFocusedInput(nullptr);
        }
        if (target != nullptr && target->IsInteractable() && IsInteractableHere(*owner)) {
            // Set before OnPointerDown, so that ForgetTarget can clear it if the handler ends the
            // target. The check after the call relies on that.
            pressed_ = target;
            pressedNode_ = owner;
            pressedPointer_ = key;
            target->OnPointerDown(canvasPointFor(*owner));
            target = pressed_;  // the press may have ended it already
            if (target != nullptr && pressedNode_ != nullptr) {
                const Vec2 p = canvasPointFor(*pressedNode_);
                const RectTransform* rt = pressedNode_->GetRectTransform();
                // The press point is also sent as a first drag, so a target learns its position
                // without waiting for a move.
                target->OnPointerDrag(p, rt != nullptr && rt->canvasRect.Contains(p));
            }
        }
        return onUi;
    }

    if (event.phase == UiPointerPhase::Move && isMouse) {
        // With no button held, the target under the mouse shows its hover look.
        const bool mouseHeld = std::any_of(heldPointers_.begin(), heldPointers_.end(),
                                           [](int held) { return held < 0; });
        UiPointerTarget* over = nullptr;
        // While a mouse button is held, over stays null, so the current target loses its hover
        // look.
        if (!mouseHeld) {
            HitTestAll(world, event.position, hoverHits_);
            Node* owner = nullptr;
            over = hoverHits_.empty() ? nullptr : FindTarget(*hoverHits_.front(), owner);
            if (over != nullptr && (!over->IsInteractable() || !IsInteractableHere(*owner))) {
                over = nullptr;
            }
        }
        // Targets hear of a hover only when it changes, and the old one is told before the new
        // one.
        if (over != hovered_) {
            if (hovered_ != nullptr) {
                hovered_->OnPointerHover(false);
            }
            hovered_ = over;
            if (hovered_ != nullptr) {
                hovered_->OnPointerHover(true);
            }
        }
        // A mouse move belongs to the UI while a button pressed on it is held.
        bool taken = false;
        // A move counts as taken whichever of the three mouse buttons was pressed on the UI, so
        // each button's key is looked up.
        for (int button = 0; button < 3; ++button) {
            UiPointerEvent asButton = event;
            asButton.button = button;
            taken = taken || Contains(uiPointers_, UiPointerKey(asButton));
        }
        if (pressed_ != nullptr && pressedNode_ != nullptr && pressedPointer_ == key) {
            const Vec2 p = canvasPointFor(*pressedNode_);
            const RectTransform* rt = pressedNode_->GetRectTransform();
            pressed_->OnPointerDrag(p, rt != nullptr && rt->canvasRect.Contains(p));
        }
        return taken;
    }

    // Read before the key is removed below, because the answer for a release depends on it.
    const bool owned = Contains(uiPointers_, key);
    if (pressed_ != nullptr && pressedNode_ != nullptr && pressedPointer_ == key) {
        const Vec2 p = canvasPointFor(*pressedNode_);
        const RectTransform* rt = pressedNode_->GetRectTransform();
        const bool inside = rt != nullptr && rt->canvasRect.Contains(p);
        if (release) {
            UiPointerTarget* target = pressed_;
            // Cleared before OnPointerUp, so a handler that destroys the target or starts new
            // events finds no press in progress.
            pressed_ = nullptr;
            pressedNode_ = nullptr;
            target->OnPointerUp(p, inside);
        } else {
            pressed_->OnPointerDrag(p, inside);
        }
    }
    if (!release) {
        return owned;
    }
    Remove(heldPointers_, key);
    Remove(uiPointers_, key);
    // A pointer pressed on the UI belongs to it to the end, even when released over empty space.
    if (owned) {
        return true;
    }
    // A release of a pointer pressed elsewhere is the UI's when it lands on it.
    HitTestAll(world, event.position, pressHits_);
    return !pressHits_.empty();
}

void UiSystem::ProcessTyping(const UiTypingFrame& frame) {
    // Frames without text, backspaces or submit are not passed on, and typing with no focused
    // input is dropped.
    if (focused_ != nullptr && (!frame.typedText.empty() || frame.backspaces > 0 || frame.submit)) {
        focused_->ApplyTyping(frame.typedText, frame.backspaces, frame.submit);
    }
}

}  // namespace bivo
