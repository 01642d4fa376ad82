// The board in the free area, in the four window shapes a player meets: a portrait phone, a
// landscape window, a desktop screen and a small phone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "match_screen/assistant_overlay_script.h"
#include "match_screen/header_square_script.h"
#include "match_screen/match_camera_script.h"
#include "match_screen/match_screen_script.h"
#include "match_screen/panels_script.h"
#include "model/current_match.h"
#include "offscreen_shot_support.h"
#include "platform/device/engine.h"
#include "platform/render/text_renderer.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"

namespace bivo::test {
namespace {

struct WindowShape {
    int width;
    int height;
};
constexpr WindowShape kShapes[] = {{540, 960}, {960, 540}, {1920, 1080}, {360, 640}};

std::string Name(const WindowShape& w) {
    return std::to_string(w.width) + "x" + std::to_string(w.height);
}

// An n x n board of tents and trees in pairs down the even columns; the last line holds none.
std::vector<std::string> PairedRows(int n) {
    std::vector<std::string> rows(static_cast<std::size_t>(n),
                                  std::string(static_cast<std::size_t>(n), '.'));
    for (int l = 0; l + 1 < n - 1; l += 3) {
        for (int c = 0; c < n; c += 4) {
            rows[static_cast<std::size_t>(l)][static_cast<std::size_t>(c)] = '#';
            rows[static_cast<std::size_t>(l + 1)][static_cast<std::size_t>(c)] = 'T';
        }
    }
    return rows;
}

class FreeAreaScreenshotTest : public OffscreenMatchShotTest {
protected:
    BivoMatchCameraScript& Camera() { return *Screen().cameraScript; }
    float CanvasScale() {
        const Canvas* canvas = engine->GetWorld().FindNode("Canvas")->GetBehaviour<Canvas>();
        return static_cast<float>(shot->w) / canvas->GetWidth();
    }
    // Picture pixel of a world point (y from the top).
    std::pair<int, int> PixelOfWorld(Vec2 world) {
        const Vec2 p = engine->GetCamera().WorldToScreen(world);
        return {static_cast<int>(p.x), shot->h - 1 - static_cast<int>(p.y)};
    }
    Rgb At(Vec2 world) {
        const auto [x, y] = PixelOfWorld(world);
        return PixelOf(shot, std::clamp(x, 0, shot->w - 1), std::clamp(y, 0, shot->h - 1));
    }
    Vec2 Center(int line, int col) {
        return {game.match->ConvertSquareColToWorldX(col),
                game.match->ConvertSquareLineToWorldY(line)};
    }
    // The share of the free area that shows the board with its counts.
    float BoardShareOfFreeArea() {
        const Rect free = Camera().GetFreeWorldRect();
        const BivoCurrentMatch& m = *game.match;
        const float w = std::max(0.0f, std::min(m.numCols * 0.5f, free.XMax()) -
                                           std::max(-m.numCols * 0.5f - 1.0f, free.x));
        const float h = std::max(0.0f, std::min(m.numLines * 0.5f + 1.0f, free.YMax()) -
                                           std::max(-m.numLines * 0.5f, free.y));
        return w * h / (free.width * free.height);
    }
    static bool Near(Rgb p, Rgb q, int tolerance) {
        return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance &&
               std::abs(p.b - q.b) <= tolerance;
    }
};

const Rgb kUnknown{0x22, 0x87, 0x49};
const Rgb kGutter{18, 74, 42};

// A tent in the last line, a line that should hold none: the assistant opens on that issue and
// the whole line shows above its bar.
TEST_F(FreeAreaScreenshotTest, TheAssistantsIssueInTheLastLineStaysInView) {
    for (const WindowShape& shape : kShapes) {
        SCOPED_TRACE(Name(shape));
        UseWindow(shape.width, shape.height);
        const int n = 12;
        Open(PairedRows(n), BivoDifficultyType::HARD, 7, 30);
        Tap(n - 1, 1, 2);
        Run(20);  // validated
        Screen().assistantScript->HandleClickTopBarButton();
        ASSERT_TRUE(Screen().assistantScript->IsActiveAndVisible());
        ASSERT_NE(Screen().GetCurrentShowingValidationIssue(), nullptr);
        ASSERT_EQ(Screen().GetCurrentShowingValidationIssue()->refLine, n - 1);
        Shoot("free_area_assistant_" + Name(shape) + ".png", 6);
        const Rect free = Camera().GetFreeWorldRect();
        const float lineY = game.match->ConvertSquareLineToWorldY(n - 1);
        EXPECT_GE(lineY - 0.5f, free.y) << "the last line's bottom edge is above the bar";
        EXPECT_LE(lineY + 0.5f, free.YMax());
        // On the picture, the line's lower edge is above the assistant's bar.
        const Rect bar = Screen().assistantScript->linkContainer->GetRectTransform()->canvasRect;
        const int barTop = shot->h - 1 - static_cast<int>(bar.YMax() * CanvasScale());
        EXPECT_LT(PixelOfWorld({0.0f, lineY - 0.5f}).second, barTop);
        EXPECT_GT(PixelOfWorld({0.0f, lineY + 0.5f}).second, 0);
    }
}

// With the move buttons shown, the board takes the room between them: nothing of it is drawn
// where a button stands, and holding an arrow for 3 s keeps a quarter of the free area on it.
TEST_F(FreeAreaScreenshotTest, TheMoveButtonsStandBesideTheBoardAndHoldingOneKeepsItInView) {
    for (const WindowShape& shape : kShapes) {
        SCOPED_TRACE(Name(shape));
        UseWindow(shape.width, shape.height);
        Open(PairedRows(8), BivoDifficultyType::MEDIUM, 4, 30);
        Screen().panelsScript->HandleClickTopBarShowHideDragControls();
        Shoot("free_area_move_buttons_" + Name(shape) + ".png", 12);
        const Rect free = Camera().GetFreeWorldRect();
        // The whole board with its counts is inside the free area...
        EXPECT_LE(free.x, -5.0f);
        EXPECT_GE(free.XMax(), 4.0f);
        EXPECT_LE(free.y, -4.0f);
        EXPECT_GE(free.YMax(), 5.0f);
        // ... and every button stands on its gutter: the corners of its square show the gutter.
        const float scale = CanvasScale();
        for (const char* name :
             {"ButtonArrowUp", "ButtonArrowRight", "ButtonArrowDown", "ButtonArrowLeft"}) {
            const Node* button = engine->GetWorld().FindNode(
                std::string("Canvas/OverlayV2PanelSliders/Controls/") + name);
            ASSERT_NE(button, nullptr) << name;
            const Rect r = button->GetRectTransform()->canvasRect;
            const int x = static_cast<int>((r.x + 4.0f) * scale);
            const int y = shot->h - 1 - static_cast<int>((r.y + 4.0f) * scale);
            EXPECT_TRUE(Near(PixelOf(shot, x, y), kGutter, 3)) << name;
        }
        // Held for 3 s (what the arrow does every frame it is held), the right arrow brings the
        // board's right edge to the free area's middle, no further.
        Camera().SetCameraZoomToValue(4.0f, BivoZoomDragChangeSource::FROM_SYSTEM);
        for (int frame = 0; frame < 24 * 3; ++frame) {
            Screen().panelsScript->HandleScreenDragButtonIsPressed(BivoDirectionType::RIGHT);
            Run(1);
        }
        Shoot("free_area_panned_" + Name(shape) + ".png");
        EXPECT_GE(BoardShareOfFreeArea(), 0.25f);
        // The view goes right: the board's right edge reaches the free area's middle when the
        // board is wider than the free area; a narrower board stops at its left side.
        const Rect panned = Camera().GetFreeWorldRect();
        if (panned.width < 9.0f) {
            EXPECT_NEAR(panned.Center().x, 4.0f, 1e-3);
        } else {
            EXPECT_NEAR(panned.x, -5.0f, 1e-3);
        }
    }
}

// The top bar's buttons, its clock (showing hours, its widest) and the count of tents under it
// each keep their own place: no two of them meet, in any window shape.
TEST_F(FreeAreaScreenshotTest, TheTopBarsButtonsClockAndCountNeverMeet) {
    for (const WindowShape& shape : kShapes) {
        SCOPED_TRACE(Name(shape));
        UseWindow(shape.width, shape.height);
        Open(PairedRows(8), BivoDifficultyType::MEDIUM, 4, 30);
        game.match->AddPlayedSeconds(10 * 3600 + 3 - game.match->totalMatchSeconds);
        Tap(1, 2, 2);  // a tent: the count shows
        Tap(4, 2);     // grass, undone: undo and redo both enabled
        Screen().HandleClickTopBarUndo();
        Run(2);
        Shoot("top_bar_" + Name(shape) + ".png", 6);
        const Node& clock = *engine->GetWorld().FindNode("Canvas/TopBar/ClockText");
        ASSERT_EQ(clock.GetText()->text, "10:00:03");
        struct Part {
            std::string name;
            Rect rect;
        };
        std::vector<Part> parts;
        for (const char* name : {"ButtonMenu", "ButtonAssistant", "ButtonShowDragControls",
                                 "ButtonUndo", "ButtonRedo", "SubpanelInfo"}) {
            const Node* node = engine->GetWorld().FindNode(std::string("Canvas/TopBar/") + name);
            ASSERT_NE(node, nullptr) << name;
            ASSERT_TRUE(node->IsActiveInHierarchy()) << name;
            parts.push_back({name, node->GetRectTransform()->canvasRect});
        }
        // The clock's text as drawn, centred in its box.
        const TextRenderer& text = *clock.GetText();
        const Vec2 pixels = engine->MeasureText(text.text, text.fit.fontPixels, text.bold);
        const Rect box = clock.GetRectTransform()->canvasRect;
        const Vec2 size{pixels.x / CanvasScale(), pixels.y / CanvasScale()};
        parts.push_back(
            {"the clock's text",
             {box.Center().x - size.x * 0.5f, box.Center().y - size.y * 0.5f, size.x, size.y}});
        ASSERT_GT(size.x, 0.0f);
        const Rect bar =
            engine->GetWorld().FindNode("Canvas/TopBar")->GetRectTransform()->canvasRect;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const Rect& a = parts[i].rect;
            EXPECT_TRUE(a.x >= bar.x && a.XMax() <= bar.XMax() && a.y >= bar.y &&
                        a.YMax() <= bar.YMax())
                << parts[i].name << " stays in the bar";
            for (std::size_t j = i + 1; j < parts.size(); ++j) {
                const Rect& b = parts[j].rect;
                const bool apart =
                    a.XMax() <= b.x || b.XMax() <= a.x || a.YMax() <= b.y || b.YMax() <= a.y;
                EXPECT_TRUE(apart) << parts[i].name << " meets " << parts[j].name;
            }
        }
        // A focus ring (after the back key closes a panel it lands on the nearest of these) stays
        // clear of the other buttons, the clock's box among them.
        const float ring = UiSystem::FOCUS_RING_OUTSET_PIXELS / CanvasScale();
        std::vector<Part> targets;
        for (const Part& part : parts) {
            const Node* node = engine->GetWorld().FindNode("Canvas/TopBar/" + part.name);
            if (node != nullptr && node->GetBehaviour<Button>() != nullptr) {
                targets.push_back(part);
            }
        }
        targets.push_back({"the clock's box", box});
        ASSERT_EQ(targets.size(), 6u);
        for (const Part& focused : targets) {
            const Rect& r = focused.rect;
            const Rect a{r.x - ring, r.y - ring, r.width + 2 * ring, r.height + 2 * ring};
            for (const Part& other : targets) {
                const Rect& b = other.rect;
                const bool apart =
                    a.XMax() <= b.x || b.XMax() <= a.x || a.YMax() <= b.y || b.YMax() <= a.y;
                EXPECT_TRUE(&other == &focused || apart)
                    << "the ring of " << focused.name << " meets " << other.name;
            }
        }
        // The picture shows both arrows enabled.
        EXPECT_TRUE(Screen().linkTopBarButtonUndo->IsInteractable());
        EXPECT_TRUE(Screen().linkTopBarButtonRedo->IsInteractable());
    }
}

// Large boards open on squares that are a comfortable tap, with counts of legible size.
TEST_F(FreeAreaScreenshotTest, LargeBoardsOpenOnComfortableSquaresAndLegibleCounts) {
    for (const WindowShape& shape : kShapes) {
        for (const int n : {17, 33}) {
            SCOPED_TRACE(Name(shape) + " board " + std::to_string(n));
            UseWindow(shape.width, shape.height);
            Open(PairedRows(n), BivoDifficultyType::INSANE, 3, 24);
            Shoot("free_area_first_view_" + std::to_string(n) + "_" + Name(shape) + ".png");
            // One world unit on the picture, in canvas units.
            const auto [x0, y0] = PixelOfWorld({0.0f, 0.0f});
            const auto [x1, y1] = PixelOfWorld({1.0f, 0.0f});
            const float square = static_cast<float>(x1 - x0) / CanvasScale();
            EXPECT_GE(square, BivoMatchCameraScript::COMFORTABLE_SQUARE_CANVAS_UNITS - 1.0f);
            // Counts are 0.45 of a square high: at least the assistant's 40-unit body text.
            EXPECT_GE(BivoHeaderSquareScript::COUNT_CHARACTER_SIZE * square, 40.0f);
            // The first column's count and square are drawn in the free area's top-left.
            const Rect free = Camera().GetFreeWorldRect();
            EXPECT_LE(free.x, Center(0, -1).x - 0.5f);
            EXPECT_GE(free.YMax(), Center(-1, 0).y + 0.5f);
            EXPECT_TRUE(Near(At(Center(1, 1)), kUnknown, 6));
            (void)y0;
            (void)y1;
        }
    }
}

}  // namespace
}  // namespace bivo::test
