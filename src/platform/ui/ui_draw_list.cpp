/*
 * Turns the nodes of a world into one flat list of sprite, rectangle and text items in render
 * pixels, with y counted down from the top. BuildDrawList walks the world trees first and sorts
 * their items by depth, then appends the active canvases in the order of canvases_, and the
 * keyboard focus ring last. Opacity multiplies down each tree. Canvas texts pass through FitText,
 * which keeps its result in the text component itself. The items point at the components' strings
 * instead of copying them, so those strings must stay alive and unchanged while the list is in
 * use.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/scene/node.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_internal.h"

namespace bivo {

using ui_detail::IsShown;

namespace {

struct Emitter {
    DrawList& out;
    float renderHeight;

    // The centre arrives with y counted up and is flipped here: with a renderHeight of 720, a
    // centre at y 100 lands at 620.
    void Sprite(const SpriteRenderer& s, Vec2 center, Vec2 size, float angle, bool flip,
                float opacity, bool ui) {
        DrawItem item;
        // A renderer without a sprite name still draws, as a plain rectangle in its colour.
        item.kind = s.sprite.empty() ? DrawKind::SolidRect : DrawKind::Sprite;
        item.centerX = center.x;
        item.centerY = renderHeight - center.y;
        item.width = size.x;
        item.height = size.y;
        item.angleDegrees = angle;
        // Two flips cancel out: a sprite with flipX set under a mirrored transform is drawn
        // unflipped.
        item.flipX = s.flipX != flip;
        item.preserveAspect = ui && s.preserveAspect;
        Color c = s.color * s.stateTint;
        c.a *= opacity;
        item.color = c;
        item.sprite = &s.sprite;
        item.lighten = s.stateLighten;
        out.items.push_back(item);
    }

    // When given, shown replaces the component's own text. Its address is stored in the item, so
    // it must outlive this call.
    void Text(const TextRenderer& t, Vec2 center, Vec2 box, float fontPixels, float angle,
              float opacity, bool ui, const std::string* shown = nullptr) {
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
        item.text = shown != nullptr ? shown : &t.text;
        item.fontPixels = fontPixels;
        item.bold = t.bold;
        item.alignH = t.alignH;
        item.alignV = t.alignV;
        // World texts are emitted with an empty box, so there is no width to wrap them to.
        item.wrap = ui && t.wrap;
        out.items.push_back(item);
    }
};

// Rotation (counter-clockwise degrees), axis lengths and mirroring of a transform.
struct Decomposed {
    float rotation;
    // Never negative, because a flip is reported in mirrored instead.
    Vec2 scale;
    bool mirrored;
};

// A negative determinant means a flip; it is taken out by negating a and b before the angle is
// measured. With a = -2, b = 0, c = 0, d = 3 the determinant is -6, and the result is rotation 0,
// scale (2, 3), mirrored.
Decomposed Decompose(const Affine2& t) {
    const float det = t.a * t.d - t.b * t.c;
    Affine2 m = t;
    const bool mirrored = det < 0;
    if (mirrored) {
        m.a = -m.a;
        m.b = -m.b;
    }
    const float sx = std::sqrt(m.a * m.a + m.b * m.b);
    // Area divided by width gives the height at right angles to the first axis, so a skew does not
    // lengthen it. A zero width would divide by zero, so the second axis is measured directly.
    const float sy = sx > 0 ? std::abs(det) / sx : std::sqrt(m.c * m.c + m.d * m.d);
    const float rotation = (m.b == 0.0f && m.a >= 0.0f) ? 0.0f : m.RotationDegrees();
    return {rotation, {sx, sy}, mirrored};
}

// The text without its <b> tags, for a text that must be cut (a cut could split a tag).
std::string WithoutTags(const std::string& text) {
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 3, "<b>") == 0) {
            // Two here and one from the loop's own step pass over the three characters of the tag.
            i += 2;
        } else if (text.compare(i, 4, "</b>") == 0) {
            i += 3;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

// Byte offsets at which each UTF-8 code point of a text starts, and the end.
std::vector<std::size_t> CodePointStarts(const std::string& text) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a code point and start none. The bytes 61 C3 A9 give
        // the starts 0 and 1, then the end, 3.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            starts.push_back(i);
        }
    }
    // With the end included, the last index equals the number of code points, and an empty text
    // still yields one entry.
    starts.push_back(text.size());
    return starts;
}

}  // namespace

// Shrinks a text step by step until it fits its box and, failing that, cuts it. The returned
// reference points into the component, and the next call with other inputs overwrites it.
const TextFit& UiSystem::FitText(const TextRenderer& t, float fontPixels, Vec2 box) {
    TextFit& fit = t.fit;
    if (fit.forText == t.text && fit.forPixels == fontPixels && fit.forWidth == box.x &&
        fit.forHeight == box.y && fit.forBold == t.bold && fit.forWrap == t.wrap) {
        return fit;
    }
    fit.forText = t.text;
    fit.forPixels = fontPixels;
    fit.forWidth = box.x;
    fit.forHeight = box.y;
    fit.forBold = t.bold;
    fit.forWrap = t.wrap;
    // These defaults, full size and uncut, are the answer when there is nothing to measure with or
    // no box to fit.
    fit.fontPixels = fontPixels;
    fit.cut = false;
    fit.shown.clear();
    if (!measure_ || !t.fitToBox || box.x <= 0.0f || box.y <= 0.0f || fontPixels <= 0.0f) {
        return fit;
    }
    // Half a pixel of slack: the renderer snaps to whole pixels.
    const auto fits = [&](const std::string& text, float pixels) {
        const Vec2 size = measure_(text, pixels, t.bold, t.wrap ? box.x : 0.0f);
        return size.x <= box.x + 0.5f && size.y <= box.y + 0.5f;
    };
    // At 40 pixels and a minFitScale of 0.5 the text may shrink to 20. The clamp keeps the limit
    // between a tenth of the asked size and the full size.
    const float smallest = fontPixels * std::clamp(t.minFitScale, 0.1f, 1.0f);
    float pixels = fontPixels;
    while (!fits(t.text, pixels)) {
        if (pixels <= smallest) {
            break;
        }
        // Sizes run 40, 37.6, 35.3 and so on. The max lands exactly on the smallest size, where
        // the check above ends the loop.
        pixels = std::max(smallest, pixels * 0.94f);
    }
    fit.fontPixels = pixels;
    // The loop ends either on a fit or at the smallest size, and this tells the two apart.
    if (fits(t.text, pixels)) {
        return fit;
    }
    // Even the smallest size is too big: keep as much of the text as fits, then "…".
    const std::string plain = WithoutTags(t.text);
    const std::vector<std::size_t> starts = CodePointStarts(plain);
    const auto shortened = [&](std::size_t keep) {
        // Cutting at a code point start never leaves half a UTF-8 character.
        std::string text = plain.substr(0, starts[keep]);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) {
            text.pop_back();
        }
        return text + "\u2026";
    };
    // Binary search for the largest count that fits, taking it that a longer cut is never smaller.
    // Zero is not tested, so the ellipsis alone is the last resort.
    std::size_t low = 0;
    std::size_t high = starts.size() - 1;  // code points of the whole text
    while (low < high) {
        // Rounds up so that the range shrinks: with low 3 and high 4 it tries 4, while rounding
        // down would try 3 again forever.
        const std::size_t mid = (low + high + 1) / 2;
        if (fits(shortened(mid), pixels)) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    fit.cut = true;
    fit.shown = shortened(low);
    return fit;
}

// Reads the canvases and their rectangles as they stand; no layout happens here.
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
        // Nothing below a fully transparent node can show, so its whole subtree is skipped.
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
                // Covers the box at any angle: a 4 by 3 sprite has a half diagonal of 2.5 and gets
                // a reach of 5.25.
                const float reach = (std::abs(size.x) + std::abs(size.y)) * 0.75f;
                const bool visible = m.tx + reach >= view.x && m.tx - reach <= view.XMax() &&
                                     m.ty + reach >= view.y && m.ty - reach <= view.YMax();
                if (visible) {
                    // The index must be taken before the item is emitted, so that it names that
                    // item's slot. Negating z puts larger z values first, behind the rest.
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
        // Children are visited even when the node itself is out of view, since they may lie
        // elsewhere.
        for (std::size_t i = 0; i < node.GetChildCount(); ++i) {
            const Node& child = node.GetChild(i);
            if (IsShown(child)) {
                self(self, child, opacity);
            }
        }
    };
    world.ForEachRoot([&](Node& root) {
        // Roots with a Canvas are left for the canvas pass below.
        if (IsShown(root) && root.GetBehaviour<Canvas>() == nullptr) {
            visitWorld(visitWorld, root, 1.0f);
        }
    });
    if (!worldItems_.empty()) {
        // std::sort is not stable, so the order field is what keeps tree order among equal depths.
        std::sort(worldItems_.begin(), worldItems_.end(),
                  [](const WorldItem& a, const WorldItem& b) {
                      return a.negZ != b.negZ ? a.negZ < b.negZ : a.order < b.order;
                  });
        // Reorder through a scratch copy; both buffers keep their capacity between frames.
        sortedScratch_.clear();
        for (const WorldItem& w : worldItems_) {
            sortedScratch_.push_back(out.items[w.order]);
        }
        // The list holds just the world items at this point, one for each entry, so the copy
        // replaces it exactly. It has to happen before a canvas adds items.
        std::copy(sortedScratch_.begin(), sortedScratch_.end(), out.items.begin());
    }

    // The canvases, each in tree order.
    for (const Canvas* canvas : canvases_) {
        if (!canvas->IsActiveAndEnabled()) {
            continue;
        }
        // Canvas units to render pixels: at a factor of 2, a centre at (100, 50) becomes (200,
        // 100).
        const float k = canvas->GetScaleFactor();
        auto visitUi = [&](auto& self, const Node& node, float opacity) -> void {
            opacity *= node.GetOpacity();
            if (opacity <= 0.0f) {
                return;
            }
            const RectTransform* rt = node.GetRectTransform();
            // A node without a RectTransform draws nothing itself, but its children are still
            // visited.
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
                        // Font size and box are both in render pixels here, so a change of scale
                        // factor leads to a new fit.
                        const TextFit& fit = FitText(*t, t->size * d.scale.y * k, size);
                        emit.Text(*t, c * k, size, fit.fontPixels, -d.rotation, opacity, true,
                                  fit.cut ? &fit.shown : nullptr);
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
    // Comes last so that the ring lies over the canvases.
    AppendFocusRing(out);
}

}  // namespace bivo
