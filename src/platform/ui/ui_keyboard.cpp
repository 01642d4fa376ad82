// The keyboard focus of the UI: which button Tab, Shift+Tab and the arrows reach, the press by
// Return or Space, and the ring drawn around the focused button.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/scene/node.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_internal.h"
#include "platform/ui/ui_system.h"

namespace bivo {

using ui_detail::IsShown;

namespace {

// Buttons whose centres lie within this many canvas units of each other vertically are on one
// line of the reading order.
constexpr float READING_LINE = 40.0f;
// The ring: a light line with a dark rim, this far outside the button (pixels).
constexpr float RING_GAP = 4.0f;
constexpr float RING_LIGHT = 4.0f;
constexpr float RING_DARK = 2.0f;
static_assert(RING_GAP + RING_LIGHT + RING_DARK == UiSystem::FOCUS_RING_OUTSET_PIXELS);
// A button fainter than this (a fading overlay) is not offered to the keys.
constexpr float MIN_VISIBLE_ALPHA = 0.5f;

const Canvas* CanvasOf(const Node& node) {
    const Node* root = &node;
    while (root->GetParent() != nullptr) {
        root = root->GetParent();
    }
    return root->GetBehaviour<Canvas>();
}

// Interactable through every enclosing group, and visible enough to be meant.
bool ReachableThroughGroups(const Node& node) {
    float alpha = 1.0f;
    for (const Node* n = &node; n != nullptr; n = n->GetParent()) {
        for (std::size_t i = 0; i < n->GetBehaviourCount(); ++i) {
            if (const auto* g = dynamic_cast<const CanvasGroup*>(&n->GetBehaviourAt(i))) {
                if (!g->interactable || !g->blocksRaycasts) {
                    return false;
                }
                alpha *= g->GetAlpha();
            }
        }
        alpha *= n->GetOpacity();
    }
    return alpha >= MIN_VISIBLE_ALPHA;
}

// The button a tap at a node's centre would press (the frontmost hit, up through its parents).
Button* ButtonUnder(const UiSystem& ui, const World& world, Vec2 screenPoint) {
    const std::vector<Node*> hits = ui.HitTestAll(world, screenPoint);
    if (hits.empty()) {
        return nullptr;
    }
    for (Node* n = hits.front(); n != nullptr; n = n->GetParent()) {
        for (std::size_t i = 0; i < n->GetBehaviourCount(); ++i) {
            Behaviour& b = n->GetBehaviourAt(i);
            if (dynamic_cast<UiPointerTarget*>(&b) != nullptr && b.IsActiveAndEnabled()) {
                return dynamic_cast<Button*>(&b);
            }
        }
    }
    return nullptr;
}

Vec2 CenterOf(const Button& button) {
    return button.GetNode().GetRectTransform()->canvasRect.Center();
}

void CollectButtons(Node& node, std::vector<Button*>& out) {
    if (!IsShown(node)) {
        return;
    }
    for (std::size_t i = 0; i < node.GetBehaviourCount(); ++i) {
        if (auto* b = dynamic_cast<Button*>(&node.GetBehaviourAt(i))) {
            if (b->IsActiveAndEnabled() && b->IsInteractable() &&
                node.GetRectTransform() != nullptr) {
                out.push_back(b);
            }
        }
    }
    for (std::size_t i = 0; i < node.GetChildCount(); ++i) {
        CollectButtons(node.GetChild(i), out);
    }
}

// The nearest button in a direction (canvas units) among those within 45 degrees of it: distance
// along the direction plus twice the distance across it, so a button straight ahead wins over a
// nearer one aside. When none lies within 45 degrees, the one with the same score among those
// clearly on that side, beyond a reading line (a panel's close button in its top corner is still
// reached by Up from the panel's top line; a neighbour on the same line is not).
Button* NearestInDirection(const std::vector<Button*>& buttons, const Button* from, Vec2 dir) {
    const Vec2 start = CenterOf(*from);
    Button* best = nullptr;
    Button* bestAside = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    float bestAsideScore = std::numeric_limits<float>::max();
    for (Button* b : buttons) {
        if (b == from) {
            continue;
        }
        const Vec2 d = CenterOf(*b) - start;
        const float along = d.x * dir.x + d.y * dir.y;
        const float across = std::fabs(d.x * dir.y - d.y * dir.x);
        if (along <= 1.0f) {
            continue;
        }
        const float score = along + 2.0f * across;
        // Only what lies within 45 degrees of the direction is in that direction.
        if (across <= along) {
            if (score < bestScore) {
                bestScore = score;
                best = b;
            }
        } else if (along > READING_LINE && score < bestAsideScore) {
            bestAsideScore = score;
            bestAside = b;
        }
    }
    return best != nullptr ? best : bestAside;
}

}  // namespace

std::vector<Button*> UiSystem::ListKeyFocusTargets(const World& world) const {
    std::vector<Button*> all;
    for (const Canvas* canvas : canvases_) {
        if (canvas->IsActiveAndEnabled()) {
            CollectButtons(const_cast<Node&>(canvas->GetNode()), all);
        }
    }
    std::vector<Button*> out;
    for (Button* b : all) {
        const Canvas* canvas = CanvasOf(b->GetNode());
        if (canvas == nullptr || !ReachableThroughGroups(b->GetNode())) {
            continue;
        }
        if (ButtonUnder(*this, world, canvas->CanvasToScreen(CenterOf(*b))) == b) {
            out.push_back(b);
        }
    }
    // Reading order: lines from the top down (a button within READING_LINE of a line's first
    // button, from the top, is on that line), each from left to right.
    std::stable_sort(out.begin(), out.end(), [](const Button* a, const Button* b) {
        return CenterOf(*a).y > CenterOf(*b).y;
    });
    std::size_t lineStart = 0;
    for (std::size_t i = 1; i <= out.size(); ++i) {
        if (i == out.size() || CenterOf(*out[lineStart]).y - CenterOf(*out[i]).y > READING_LINE) {
            std::stable_sort(
                out.begin() + static_cast<std::ptrdiff_t>(lineStart),
                out.begin() + static_cast<std::ptrdiff_t>(i),
                [](const Button* a, const Button* b) { return CenterOf(*a).x < CenterOf(*b).x; });
            lineStart = i;
        }
    }
    return out;
}

UiKeysUsed UiSystem::ProcessKeys(World& world, const UiKeyFrame& frame) {
    UiKeysUsed used;
    if (frame.pointerUsed) {
        ringVisible_ = false;
        hasLostFocusAt_ = false;
    }
    if (hasLostFocusAt_ && keyFocus_ == nullptr) {
        // The focused button went away while its ring showed: the ring goes to the nearest one.
        hasLostFocusAt_ = false;
        float best = std::numeric_limits<float>::max();
        for (Button* b : ListKeyFocusTargets(world)) {
            const Vec2 d = CenterOf(*b) - lostFocusAt_;
            const float dist = d.x * d.x + d.y * d.y;
            if (dist < best) {
                best = dist;
                keyFocus_ = b;
            }
        }
        ringVisible_ = keyFocus_ != nullptr;
    }
    const bool arrows =
        !screenTakesArrows_ && (frame.left || frame.right || frame.up || frame.down);
    const bool press = frame.press && (!screenTakesArrows_ || IsFocusRingVisible());
    if (!frame.next && !frame.previous && !arrows && !press) {
        return used;
    }
    const std::vector<Button*> targets = ListKeyFocusTargets(world);
    const auto current = std::find(targets.begin(), targets.end(), keyFocus_);
    const bool hasFocus = current != targets.end();
    if (press) {
        if (hasFocus && ringVisible_) {
            used.press = true;
            Button* button = keyFocus_;
            button->Click();
        } else if (!screenTakesArrows_ && !targets.empty()) {
            // The first key shows where the focus is before it presses anything.
            keyFocus_ = hasFocus ? keyFocus_ : targets.front();
            ringVisible_ = true;
            used.press = true;
        }
        return used;
    }
    if (targets.empty()) {
        return used;
    }
    if (frame.next || frame.previous) {
        used.next = frame.next;
        used.previous = frame.previous;
        if (!hasFocus) {
            keyFocus_ = frame.previous ? targets.back() : targets.front();
        } else if (!ringVisible_) {
            // The first key after the pointer shows the focus where it was.
        } else {
            const auto index = static_cast<std::size_t>(current - targets.begin());
            const std::size_t n = targets.size();
            keyFocus_ = targets[frame.previous ? (index + n - 1) % n : (index + 1) % n];
        }
        ringVisible_ = true;
        return used;
    }
    used.arrows = true;
    if (!hasFocus || !ringVisible_) {
        keyFocus_ = hasFocus ? keyFocus_ : targets.front();
        ringVisible_ = true;
        return used;
    }
    const Vec2 dir = frame.left    ? Vec2{-1, 0}
                     : frame.right ? Vec2{1, 0}
                     : frame.up    ? Vec2{0, 1}
                                   : Vec2{0, -1};
    if (Button* next = NearestInDirection(targets, keyFocus_, dir)) {
        keyFocus_ = next;
    }
    return used;
}

void UiSystem::AppendFocusRing(DrawList& out) const {
    if (!IsFocusRingVisible() || !IsShown(keyFocus_->GetNode())) {
        return;
    }
    const Node& node = keyFocus_->GetNode();
    const Canvas* canvas = CanvasOf(node);
    const RectTransform* rt = node.GetRectTransform();
    if (canvas == nullptr || rt == nullptr) {
        return;
    }
    static const std::string plain;
    const float k = canvas->GetScaleFactor();
    const Rect r = rt->canvasRect;
    // Render pixels: origin at the top-left.
    const float left = r.x * k;
    const float right = (r.x + r.width) * k;
    const float top = screenHeight_ - (r.y + r.height) * k;
    const float bottom = screenHeight_ - r.y * k;
    auto frameOf = [&](float inset, float thickness, Color color) {
        const float l = left - inset;
        const float rr = right + inset;
        const float t = top - inset;
        const float b = bottom + inset;
        auto bar = [&](float cx, float cy, float w, float h) {
            DrawItem item;
            item.kind = DrawKind::SolidRect;
            item.centerX = cx;
            item.centerY = cy;
            item.width = w;
            item.height = h;
            item.color = color;
            item.sprite = &plain;
            out.items.push_back(item);
        };
        const float w = rr - l;
        const float h = b - t;
        bar(l + w / 2, t + thickness / 2, w, thickness);
        bar(l + w / 2, b - thickness / 2, w, thickness);
        bar(l + thickness / 2, t + h / 2, thickness, h);
        bar(rr - thickness / 2, t + h / 2, thickness, h);
    };
    frameOf(RING_GAP + RING_LIGHT + RING_DARK, RING_DARK, Color::FromBytes(10, 30, 18, 230));
    frameOf(RING_GAP + RING_LIGHT, RING_LIGHT, Color::FromBytes(255, 214, 64));
    frameOf(RING_GAP, RING_DARK, Color::FromBytes(10, 30, 18, 230));
}

}  // namespace bivo
