#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/node.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text_input.h"
#include "platform/ui/ui_pointer_target.h"

namespace bivo {

UiSystem* FindUiSystem(const Node& node) {
    return node.GetWorld().GetUiSystem();
}

namespace {

bool IsShown(const Node& node) {
    return node.IsActiveInHierarchy() && !node.IsDestroyed();
}

Rect BoundsOf(const Affine2& t, const Rect& r) {
    const Vec2 corners[4] = {t.Apply({r.x, r.y}), t.Apply({r.XMax(), r.y}),
                             t.Apply({r.x, r.YMax()}), t.Apply({r.XMax(), r.YMax()})};
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Lays out the children of a node whose rect is known.
void LayoutChildren(Node& node) {
    RectTransform& parent = *node.GetRectTransform();
    if (LayoutGroup* group = node.GetLayoutGroup()) {
        group->ArrangeChildren(node, parent.localRect);
    }
    const Rect& pr = parent.localRect;
    for (std::size_t i = 0; i < node.GetChildCount(); ++i) {
        Node& child = node.GetChild(i);
        if (!child.IsActiveSelf() || child.IsDestroyed()) {
            continue;
        }
        RectTransform* rt = child.GetRectTransform();
        if (rt == nullptr) {
            // A plain node under a canvas fills its parent.
            rt = &child.AddRectTransform();
            rt->anchorMin = {0, 0};
            rt->anchorMax = {1, 1};
            rt->sizeDelta = {0, 0};
        }
        const float ax0 = pr.x + pr.width * rt->anchorMin.x;
        const float ax1 = pr.x + pr.width * rt->anchorMax.x;
        const float ay0 = pr.y + pr.height * rt->anchorMin.y;
        const float ay1 = pr.y + pr.height * rt->anchorMax.y;
        const float w = ax1 - ax0 + rt->sizeDelta.x;
        const float h = ay1 - ay0 + rt->sizeDelta.y;
        const Vec3 pos = child.GetLocalPosition();
        const Vec2 pivotPos{ax0 + (ax1 - ax0) * rt->pivot.x + pos.x,
                            ay0 + (ay1 - ay0) * rt->pivot.y + pos.y};
        rt->localRect = {-w * rt->pivot.x, -h * rt->pivot.y, w, h};
        const Vec2 scale = child.GetLocalScale();
        const float rotation = child.GetLocalRotation();
        if (rotation == 0.0f && scale.x == 1.0f && scale.y == 1.0f) {
            rt->toCanvas = parent.toCanvas;
            rt->toCanvas.tx += parent.toCanvas.a * pivotPos.x + parent.toCanvas.c * pivotPos.y;
            rt->toCanvas.ty += parent.toCanvas.b * pivotPos.x + parent.toCanvas.d * pivotPos.y;
        } else {
            rt->toCanvas = parent.toCanvas * Affine2::Compose(pivotPos, rotation, scale);
        }
        rt->canvasRect = BoundsOf(rt->toCanvas, rt->localRect);
        LayoutChildren(child);
    }
}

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

// A few canvases: an insertion sort keeps root order for equal orders and allocates nothing.
void SortBySortingOrder(std::vector<Canvas*>& canvases) {
    for (std::size_t i = 1; i < canvases.size(); ++i) {
        for (std::size_t j = i; j > 0 && canvases[j - 1]->sortingOrder > canvases[j]->sortingOrder;
             --j) {
            std::swap(canvases[j - 1], canvases[j]);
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

void UiSystem::SetScreen(float widthPixels, float heightPixels, const Rect& safeAreaPixels) {
    screenWidth_ = widthPixels;
    screenHeight_ = heightPixels;
    safeArea_ = safeAreaPixels;
}

void UiSystem::CollectCanvases(const World& world) {
    canvases_.clear();
    world.ForEachRoot([&](Node& root) {
        if (!IsShown(root)) {
            return;
        }
        if (Canvas* c = root.GetBehaviour<Canvas>()) {
            if (c->IsActiveAndEnabled()) {
                canvases_.push_back(c);
            }
        }
    });
    SortBySortingOrder(canvases_);
}

void UiSystem::Layout(World& world) {
    CollectCanvases(world);
    for (Canvas* canvas : canvases_) {
        canvas->ApplyScreen(screenWidth_, screenHeight_, safeArea_);
        LayoutChildren(canvas->GetNode());
    }
}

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

namespace {

struct Emitter {
    DrawList& out;
    float renderHeight;

    void Sprite(const SpriteRenderer& s, Vec2 center, Vec2 size, float angle, bool flip,
                float opacity, bool ui) {
        DrawItem item;
        item.kind = s.sprite.empty() ? DrawKind::SolidRect : DrawKind::Sprite;
        item.centerX = center.x;
        item.centerY = renderHeight - center.y;
        item.width = size.x;
        item.height = size.y;
        item.angleDegrees = angle;
        item.flipX = s.flipX != flip;
        item.preserveAspect = ui && s.preserveAspect;
        Color c = s.color * s.stateTint;
        c.a *= opacity;
        item.color = c;
        item.sprite = &s.sprite;
        out.items.push_back(item);
    }

    void Text(const TextRenderer& t, Vec2 center, Vec2 box, float fontPixels, float angle,
              float opacity, bool ui) {
        DrawItem item;
        item.kind = DrawKind::Text;
        item.centerX = center.x;
        item.centerY = renderHeight - center.y;
        item.width = box.x;
        item.height = box.y;
        item.angleDegrees = angle;
        Color c = t.color;
        c.a *= opacity;
        item.color = c;
        item.text = &t.text;
        item.fontPixels = fontPixels;
        item.bold = t.bold;
        item.alignH = t.alignH;
        item.alignV = t.alignV;
        item.wrap = ui && t.wrap;
        out.items.push_back(item);
    }
};

// Rotation (counter-clockwise degrees), axis lengths and mirroring of a transform.
struct Decomposed {
    float rotation;
    Vec2 scale;
    bool mirrored;
};

Decomposed Decompose(const Affine2& t) {
    const float det = t.a * t.d - t.b * t.c;
    Affine2 m = t;
    const bool mirrored = det < 0;
    if (mirrored) {
        m.a = -m.a;
        m.b = -m.b;
    }
    const float sx = std::sqrt(m.a * m.a + m.b * m.b);
    const float sy = sx > 0 ? std::abs(det) / sx : std::sqrt(m.c * m.c + m.d * m.d);
    const float rotation = (m.b == 0.0f && m.a >= 0.0f) ? 0.0f : m.RotationDegrees();
    return {rotation, {sx, sy}, mirrored};
}

}  // namespace

void UiSystem::BuildDrawList(const World& world, const Camera& camera, DrawList& out) {
    out.items.clear();
    out.clearColor = camera.GetBackgroundColor();
    const float renderHeight = screenHeight_;
    Emitter emit{out, renderHeight};

    // The world, by depth then tree order.
    worldItems_.clear();
    const float ppu = camera.PixelsPerWorldUnit();
    const Rect view = camera.VisibleWorldRect();
    auto visitWorld = [&](auto& self, const Node& node, float opacity) -> void {
        opacity *= node.GetOpacity();
        if (opacity <= 0.0f) {
            return;
        }
        const SpriteRenderer* s = node.GetSprite();
        const TextRenderer* t = node.GetText();
        if ((s != nullptr && s->enabled) || (t != nullptr && t->enabled && !t->text.empty())) {
            const Affine2& m = node.GetWorldTransform();
            const Decomposed d = Decompose(m);
            const Vec2 screen = camera.WorldToScreen({m.tx, m.ty});
            const float z = node.GetWorldZ();
            if (s != nullptr && s->enabled) {
                const Vec2 size{s->size.x * d.scale.x, s->size.y * d.scale.y};
                const float reach = (std::abs(size.x) + std::abs(size.y)) * 0.75f;
                const bool visible = m.tx + reach >= view.x && m.tx - reach <= view.XMax() &&
                                     m.ty + reach >= view.y && m.ty - reach <= view.YMax();
                if (visible) {
                    worldItems_.push_back({-z, static_cast<std::uint32_t>(out.items.size())});
                    emit.Sprite(*s, screen, size * ppu, -d.rotation, d.mirrored, opacity, false);
                }
            }
            if (t != nullptr && t->enabled && !t->text.empty()) {
                // A generous reach: every character as wide as the line is high.
                const float line = t->size * std::max(d.scale.x, d.scale.y);
                const float reach = line * (static_cast<float>(t->text.size()) + 1.0f);
                const bool visible = m.tx + reach >= view.x && m.tx - reach <= view.XMax() &&
                                     m.ty + reach >= view.y && m.ty - reach <= view.YMax();
                if (visible) {
                    worldItems_.push_back({-z, static_cast<std::uint32_t>(out.items.size())});
                    emit.Text(*t, screen, {0, 0}, t->size * d.scale.y * ppu, -d.rotation, opacity,
                              false);
                }
            }
        }
        for (std::size_t i = 0; i < node.GetChildCount(); ++i) {
            const Node& child = node.GetChild(i);
            if (IsShown(child)) {
                self(self, child, opacity);
            }
        }
    };
    world.ForEachRoot([&](Node& root) {
        if (IsShown(root) && root.GetBehaviour<Canvas>() == nullptr) {
            visitWorld(visitWorld, root, 1.0f);
        }
    });
    if (!worldItems_.empty()) {
        std::sort(worldItems_.begin(), worldItems_.end(),
                  [](const WorldItem& a, const WorldItem& b) {
                      return a.negZ != b.negZ ? a.negZ < b.negZ : a.order < b.order;
                  });
        // Reorder through a scratch copy; both buffers keep their capacity between frames.
        sortedScratch_.clear();
        for (const WorldItem& w : worldItems_) {
            sortedScratch_.push_back(out.items[w.order]);
        }
        std::copy(sortedScratch_.begin(), sortedScratch_.end(), out.items.begin());
    }

    // The canvases, each in tree order.
    for (const Canvas* canvas : canvases_) {
        if (!canvas->IsActiveAndEnabled()) {
            continue;
        }
        const float k = canvas->GetScaleFactor();
        auto visitUi = [&](auto& self, const Node& node, float opacity) -> void {
            opacity *= node.GetOpacity();
            if (opacity <= 0.0f) {
                return;
            }
            const RectTransform* rt = node.GetRectTransform();
            if (rt != nullptr) {
                const SpriteRenderer* s = node.GetSprite();
                const TextRenderer* t = node.GetText();
                if ((s != nullptr && s->enabled) ||
                    (t != nullptr && t->enabled && !t->text.empty())) {
                    const Decomposed d = Decompose(rt->toCanvas);
                    const Vec2 c = rt->toCanvas.Apply(rt->localRect.Center());
                    const Vec2 size{rt->localRect.width * d.scale.x * k,
                                    rt->localRect.height * d.scale.y * k};
                    if (s != nullptr && s->enabled) {
                        emit.Sprite(*s, c * k, size, -d.rotation, d.mirrored, opacity, true);
                    }
                    if (t != nullptr && t->enabled && !t->text.empty()) {
                        emit.Text(*t, c * k, size, t->size * d.scale.y * k, -d.rotation, opacity,
                                  true);
                    }
                }
            }
            for (std::size_t i = 0; i < node.GetChildCount(); ++i) {
                const Node& child = node.GetChild(i);
                if (IsShown(child)) {
                    self(self, child, opacity);
                }
            }
        };
        visitUi(visitUi, canvas->GetNode(), 1.0f);
    }
}

}  // namespace bivo
