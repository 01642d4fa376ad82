// The match screen's free area: what the bars, the assistant, the move buttons and the advert
// strip leave of the screen, handed to the camera every frame.
#include <algorithm>
#include <vector>

#include "match_screen/assistant_overlay_script.h"
#include "match_screen/match_camera_script.h"
#include "match_screen/match_free_area.h"
#include "match_screen/match_screen_script.h"
#include "match_screen/panels_script.h"
#include "model/current_match.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"

namespace bivo {

namespace {

// A null node, a node that is inactive anywhere up its hierarchy and a node without a rect
// transform all add nothing, so callers pass optional links without testing them first. The rect
// is taken in canvas units, the same space as the screen rect the covers are later measured
// against.
void AddCover(std::vector<Rect>& covers, const Node* node) {
    if (node != nullptr && node->IsActiveInHierarchy() && node->GetRectTransform() != nullptr) {
        covers.push_back(node->GetRectTransform()->canvasRect);
    }
}

// Gutters are recognised by address. They are sized from the free area, so counting them as covers
// would feed one frame's result into the next.
bool IsGutter(const BivoMatchPanelsScript& panels, const Node& node) {
    return std::find(panels.linkOverlayGutters.begin(), panels.linkOverlayGutters.end(), &node) !=
           panels.linkOverlayGutters.end();
}

// The move buttons, the zoom bar and the corner buttons of the drag-controls overlay while it
// shows (not while it fades away).
void AddOverlayCovers(std::vector<Rect>& covers, const BivoMatchPanelsScript& panels) {
    const Node* overlay = panels.linkOverlayV2PanelSlidersRT;
    // An alpha of 0.5 or more counts as showing, so the board gets the space back halfway through
    // a fade. Without a linked canvas group the active flag alone decides.
    if (overlay == nullptr || !overlay->IsActiveInHierarchy() ||
        (panels.linkOverlayV2PanelSlidersCG != nullptr &&
         panels.linkOverlayV2PanelSlidersCG->GetAlpha() < 0.5f)) {
        return;
    }
    for (std::size_t i = 0; i < overlay->GetChildCount(); ++i) {
        const Node& child = overlay->GetChild(i);
        if (IsGutter(panels, child)) {
            continue;
        }
        // The controls' container is replaced by its children: its own rect would also cover the
        // gaps between them.
        if (&child == panels.linkOverlaySlidersControls) {
            if (child.IsActiveSelf()) {
                for (std::size_t k = 0; k < child.GetChildCount(); ++k) {
                    AddCover(covers, &child.GetChild(k));
                }
            }
            continue;
        }
        AddCover(covers, &child);
    }
}

// The gutters fill the overlay's rect outside the free area: left and right full height, the
// bottom and the top between them.
void PlaceGutters(const BivoMatchPanelsScript& panels, const Rect& free) {
    // The strips below are matched to the gutters by index (left, right, bottom, top), so nothing
    // is placed unless exactly four are linked. Each of them needs a rect transform.
    const Node* overlay = panels.linkOverlayV2PanelSlidersRT;
    if (overlay == nullptr || overlay->GetRectTransform() == nullptr ||
        panels.linkOverlayGutters.size() != 4) {
        return;
    }
    const Rect area = overlay->GetRectTransform()->canvasRect;
    const bool shown = panels.linkOverlaySlidersControls != nullptr &&
                       panels.linkOverlaySlidersControls->IsActiveSelf();
    // Clamping turns a free area that reaches past the overlay into a margin of 0. With an overlay
    // from x 0 to 1080 and a free area from 100 to 1000, left is 100, right is 80 and middle is
    // 900.
    const float left = std::clamp(free.x - area.x, 0.0f, area.width);
    const float right = std::clamp(area.XMax() - free.XMax(), 0.0f, area.width);
    const float bottom = std::clamp(free.y - area.y, 0.0f, area.height);
    const float top = std::clamp(area.YMax() - free.YMax(), 0.0f, area.height);
    const float middle = std::max(area.width - left - right, 0.0f);
    // Local positions from the overlay's lower-left corner (the gutters' anchor and pivot).
    const Rect strips[] = {{0.0f, 0.0f, left, area.height},
                           {area.width - right, 0.0f, right, area.height},
                           {left, 0.0f, middle, bottom},
                           {left, area.height - top, middle, top}};
    for (std::size_t i = 0; i < 4; ++i) {
        Node& gutter = *panels.linkOverlayGutters[i];
        // An empty strip is switched off, yet its size and position are still written.
        gutter.SetActive(shown && strips[i].width > 0.0f && strips[i].height > 0.0f);
        gutter.GetRectTransform()->sizeDelta = {strips[i].width, strips[i].height};
        gutter.SetLocalPosition(strips[i].x, strips[i].y);
    }
}

}  // namespace

// Without a camera script or a canvas of positive size this returns early, and the camera receives
// no new area. The size test also protects the divisions at the end.
void BivoMatchScreenScript::UpdateCameraFreeArea() {
    if (cameraScript == nullptr) {
        return;
    }
    const Node* canvasNode = GetWorld().FindNode("Canvas");
    const Canvas* canvas = canvasNode != nullptr ? canvasNode->GetBehaviour<Canvas>() : nullptr;
    if (canvas == nullptr || canvas->GetWidth() <= 0.0f || canvas->GetHeight() <= 0.0f) {
        return;
    }
    const Rect screen{0.0f, 0.0f, canvas->GetWidth(), canvas->GetHeight()};
    std::vector<Rect> covers;
    AddCover(covers, linkTopBarPanelRT);
    AddCover(covers, linkBottomBannerRT);
    if (assistantScript != nullptr) {
        AddCover(covers, assistantScript->linkContainer);
    }
    if (panelsScript != nullptr) {
        AddOverlayCovers(covers, *panelsScript);
    }
    // The gutters are placed after this because they fill what the result leaves over.
    const Rect free = ComputeFreeArea(screen, covers);
    if (panelsScript != nullptr) {
        PlaceGutters(*panelsScript, free);
    }
    // The camera gets fractions of the canvas: on 1080 x 1920, a free rect at y 192 with height
    // 1536 becomes 0.1 and 0.8.
    cameraScript->SetFreeArea({free.x / screen.width, free.y / screen.height,
                               free.width / screen.width, free.height / screen.height});
}

}  // namespace bivo
