// Drawing a 33 x 33 board's worth of nodes with the SDL backend on the software renderer,
// offscreen: about 1,300 sprites (square backgrounds, trees, tents, link arrows) and 140 text
// labels (row and column counts and their sequence labels, a few interface texts), most unchanged
// between frames.
//
// Run: SDL_VIDEODRIVER=offscreen build/release/bench/render_bench
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/device/engine.h"
#include "platform/render/draw_list.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_draw_list_renderer.h"
#include "platform/sdl/sdl_window.h"
#include "platform/storage/resource_locator.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"

namespace bivo {
namespace {

// Times the drawing of one synthetic board by two routes. Two benchmarks fill a flat draw list by
// hand and give it straight to the SDL renderer, once with a fixed picture and once rebuilt at a
// new zoom before every draw. The third builds a similar board as a scene tree and times whole
// engine frames. What a square shows follows from arithmetic on its line and column, so each run
// draws the same mix. The draw items point at strings owned by the object that built them, so that
// object has to stay alive and unchanged until the drawing is done.
constexpr int kBoard = 33;

// Owns both the draw list and the strings its items point to. A copy of this object would carry
// items that still point into the original, so it is built and drawn in place.
struct BoardPicture {
    // Build addresses these by position: 0 is the background, 1 to 3 the trees, 4 and 5 the tents,
    // 6 the link arrow. Reordering the names changes the picture, and growing the vector after
    // Build would leave the sprite pointers dangling.
    std::vector<std::string> sprites{"square_bkg.svg", "tree_1.svg",          "tree_2.svg",
                                     "tree_3.svg",     "tent_1.svg",          "tent_2.svg",
                                     "link_arrow.svg", "balloon_adjacent.svg"};
    std::vector<std::string> texts;
    DrawList list;

    // squarePixels: size of one square on screen.
    void Build(float squarePixels, float width, float height) {
        // The old items go before texts is refilled below, since they point at strings which that
        // refill destroys.
        list.items.clear();
        list.clearColor = Color::FromBytes(0x1b, 0x5e, 0x35);
        // One extra square per direction leaves room for the counts. At 540 / 34 = 15.88 pixels
        // per square the whole picture is exactly 540 wide, and the first board column starts at
        // left = 15.88, just after the header column.
        const float boardPixels = squarePixels * (kBoard + 1);
        const float left = (width - boardPixels) * 0.5f + squarePixels;
        const float top = (height - boardPixels) * 0.5f + squarePixels;
        auto sprite = [&](int index, float cx, float cy, float size, Color color, float angle) {
            DrawItem item;
            item.kind = DrawKind::Sprite;
            item.sprite = &sprites[index];
            item.centerX = cx;
            item.centerY = cy;
            item.width = size;
            item.height = size;
            item.color = color;
            item.angleDegrees = angle;
            // Backgrounds are never mirrored. For the others the parity of the truncated pixel
            // centre decides, so the same tree can flip from one zoom step to the next as its
            // centre moves.
            item.flipX = index != 0 && ((static_cast<int>(cx) + static_cast<int>(cy)) % 2) == 0;
            list.items.push_back(item);
        };
        const Color unknown = Color::FromBytes(0x22, 0x87, 0x49);
        const Color grass = Color::FromBytes(0x27, 0xd1, 0x69);
        for (int line = 0; line < kBoard; ++line) {
            for (int col = 0; col < kBoard; ++col) {
                const float cx = left + (col + 0.5f) * squarePixels;
                const float cy = top + (line + 0.5f) * squarePixels;
                // Spreads eleven kinds evenly: 3 and 11 share no factor, so the 33 columns of a
                // line hit each kind three times. That gives 99 trees and 99 tents, and in total
                // 990 backgrounds + 99 trees + 99 links + 99 tents = 1287 sprites.
                const int kind = (line * 7 + col * 3) % 11;
                if (kind == 0) {  // a tree with its link
                    sprite(1 + (line + col) % 3, cx, cy, squarePixels, Color::White(), 0);
                    sprite(6, cx, cy, squarePixels, Color{1, 1, 0, 0.9f}, 90.0f * (line % 4));
                } else {
                    // Kinds 1 to 4 are grass and 5 to 10 unknown, so 4 of every 11 squares are
                    // grass; a tree square gets no background in this list.
                    sprite(0, cx, cy, squarePixels, kind < 5 ? grass : unknown, 0);
                    if (kind == 3) {
                        sprite(4 + line % 2, cx, cy, squarePixels, Color::White(), 0);
                    }
                }
            }
        }
        // Row and column counts, their sequence labels and a few interface texts.
        texts.clear();
        // Room for all 140 strings. What keeps the text pointers valid is that every string is
        // pushed before the first text item takes an address; a push_back after that point could
        // move the strings.
        texts.reserve(4 * kBoard + 8);
        // Four strings per index, in a fixed order that the layout loop relies on: row count,
        // column count, row number, column number. For i = 7 they are "7", "<b>2/7</b>", "#8" and
        // "#8", at positions 28 to 31.
        for (int i = 0; i < kBoard; ++i) {
            texts.push_back(std::to_string(i % 9));
            std::string count = "<b>";
            count += std::to_string(i % 5) + "/" + std::to_string(i % 9) + "</b>";
            texts.push_back(count);
            texts.push_back(fmt::format("#{0}", i + 1));
            texts.push_back(fmt::format("#{0}", i + 1));
        }
        for (const char* t :
             {"12:34", "INSANE #7", "Coins: 120", "Undo", "Menu", "Hint", "Zoom", "Settings"}) {
            texts.push_back(t);
        }
        // Takes the string by reference and stores its address, so callers must pass an element of
        // texts; a temporary would be gone before the list is drawn. The parameter named line is
        // the font size in pixels, not a board line.
        auto text = [&](const std::string& t, float cx, float cy, float line, Color color,
                        bool bold) {
            DrawItem item;
            item.kind = DrawKind::Text;
            item.text = &t;
            item.centerX = cx;
            item.centerY = cy;
            item.fontPixels = line;
            item.color = color;
            item.bold = bold;
            list.items.push_back(item);
        };
        const Color header = Color::FromBytes(192, 255, 190);
        for (int i = 0; i < kBoard; ++i) {
            // Distance from the board's edge to the middle of square i, used downwards for the row
            // texts and to the right for the column texts.
            const float along = (i + 0.5f) * squarePixels;
            text(texts[4 * i], left - squarePixels * 0.5f, top + along, squarePixels * 0.45f,
                 header, false);
            text(texts[4 * i + 1], left + along, top - squarePixels * 0.5f, squarePixels * 0.45f,
                 header, true);
            text(texts[4 * i + 2], left - squarePixels * 0.9f, top + along - squarePixels * 0.3f,
                 squarePixels * 0.3f, header, false);
            text(texts[4 * i + 3], left + along + squarePixels * 0.3f, top - squarePixels,
                 squarePixels * 0.3f, header, false);
        }
        // The eight interface texts start at position 132 and fill two rows of four, 60 pixels
        // apart. Since 132 / 4 = 33 is odd, the first four land at y = 70 and the last four at y =
        // 40. Positions and size are fixed, so they don't follow the zoom.
        for (std::size_t i = 4 * kBoard; i < texts.size(); ++i) {
            text(texts[i], 80.0f + 60.0f * (i % 4), 40.0f + 30.0f * ((i / 4) % 2), 24.0f,
                 Color::White(), i % 2 == 0);
        }
    }
};

// The renderer is built on the window's SDL renderer, so it is declared second and thereby
// destroyed first. If no window opens, both pointers stay null, and callers test window before
// touching either.
struct Offscreen {
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<SdlDrawListRenderer> renderer;
    Offscreen() {
        // The last argument 0 keeps a driver already chosen in the environment. The variable has
        // to be set before the window is opened to have an effect.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        SdlWindowOptions options;
        options.hidden = true;
        options.software = true;
        window = SdlWindow::Open(options);
        if (window) {
            renderer = std::make_unique<SdlDrawListRenderer>(
                window->Renderer(), ResourceLocator::FindResourcesFolder() / "sprites",
                SdlFontSettings::FromEnvironment());
        }
    }
};

// Every frame the same picture: textures come from the caches.
void BM_DrawBoardIdle(benchmark::State& state) {
    Offscreen screen;
    if (!screen.window) {
        state.SkipWithError("no offscreen window");
        return;
    }
    const bool present = state.range(0) != 0;
    BoardPicture board;
    // 540 / 34 makes the board and its header column fill the width of the 540 x 960 picture; the
    // spare height is split above and below.
    board.Build(540.0f / (kBoard + 1), 540, 960);
    screen.renderer->Draw(board.list);  // the first frame rasterises
    for (auto _ : state) {
        screen.renderer->Draw(board.list);
        if (present) {
            SDL_RenderPresent(screen.window->Renderer());
        } else {
            // SDL may queue draw commands instead of running them at once. The flush makes it
            // carry them out inside the timed loop without presenting, so the two variants differ
            // by the cost of the present.
            SDL_RenderFlush(screen.window->Renderer());
        }
    }
    // Taken from the last Draw, hence items per frame and not a sum over the iterations.
    state.counters["sprites"] = screen.renderer->LastStats().sprites;
    state.counters["texts"] = screen.renderer->LastStats().texts;
}
BENCHMARK(BM_DrawBoardIdle)->Arg(0)->Arg(1)->ArgName("present")->Unit(benchmark::kMillisecond);

// The camera zooms a little every frame: squares change pixel size, so the size steps of the
// caches decide how often pictures and texts are rasterised again.
void BM_DrawBoardZooming(benchmark::State& state) {
    Offscreen screen;
    if (!screen.window) {
        state.SkipWithError("no offscreen window");
        return;
    }
    BoardPicture board;
    int frame = 0;
    for (auto _ : state) {
        // Grows the square from 15.88 pixels to 15.88 * (1 + 0.5 * 47 / 48) = 23.66 over 48
        // frames, then jumps back. At the large end the picture is about 804 pixels wide, so its
        // sides lie outside the 540 pixels.
        const float square = 540.0f / (kBoard + 1) * (1.0f + 0.5f * ((frame++ % 48) / 48.0f));
        // Rebuilding the list is part of the measured time here, unlike in the idle benchmark.
        board.Build(square, 540, 960);
        screen.renderer->Draw(board.list);
        SDL_RenderFlush(screen.window->Renderer());
    }
    // Raw values read once after the loop, not divided by the iterations, so compare them with the
    // iteration count of the same run.
    state.counters["rasters"] = static_cast<double>(screen.renderer->Sprites().RasterCount());
    state.counters["textRenders"] = static_cast<double>(screen.renderer->Texts().RenderCount());
}
BENCHMARK(BM_DrawBoardZooming)->Unit(benchmark::kMillisecond);

// The same board as a scene tree, through the whole engine frame: layout, the draw list sorted by
// depth and tree order, drawing, presenting. One tent pops each frame, the rest is unchanged.
void BuildBoardScene(Scene& scene) {
    Engine& engine = scene.GetEngine();
    // 17 is half of the 34 squares across, and 960 / 540 turns that half width into the half
    // height of a portrait view: 30.22 units, with one unit per square.
    engine.GetCamera().SetOrthographicSize((kBoard + 1) * 0.5f * 960.0f / 540.0f);
    // With the headers at x = -17 and y = 17, the picture spans -17 to 16 across and -16 to 17
    // upwards. Its middle is therefore half a unit left of and above the board's own centre.
    engine.GetCamera().SetPosition({-0.5f, 0.5f, -10.0f});
    Node& board = scene.CreateRoot("WorldContainerSquares");
    const float half = (kBoard - 1) * 0.5f;
    const Color unknown = Color::FromBytes(0x22, 0x87, 0x49);
    const Color grass = Color::FromBytes(0x27, 0xd1, 0x69);
    for (int line = 0; line < kBoard; ++line) {
        for (int col = 0; col < kBoard; ++col) {
            Node& square = board.AddChild("InnerSquare");
            square.SetLocalPosition({col - half, half - line, -0.1f});
            const int kind = (line * 7 + col * 3) % 11;
            SpriteRenderer& bkg = square.AddChild("LayerBkg").AddSprite("square_bkg.svg");
            if (kind == 0) {
                // Unlike the flat list, tree squares do have a background node here, made fully
                // transparent.
                bkg.color = grass.WithAlpha(0.0f);
                Node& tree = square.AddChild("LayerTree");
                // The camera is at z = -10, so a smaller z is nearer: the tree lies in front of
                // the background, and the link at -0.02 in front of the tree.
                tree.SetLocalPosition({0, 0, -0.01f});
                tree.AddSprite("tree_" + std::to_string(1 + (line + col) % 3) + ".svg").flipX =
                    (col % 2) == 0;
                Node& link = square.AddChild("LayerLink");
                link.SetLocalPosition({0, 0, -0.02f});
                link.SetLocalRotation(90.0f * static_cast<float>(line % 4));
                link.AddSprite("link_arrow.svg").color = Color{1, 1, 0, 0.9f};
            } else {
                bkg.color = kind < 5 ? grass : unknown;
                if (kind == 3) {
                    Node& tent = square.AddChild("LayerTent");
                    tent.SetLocalPosition({0, 0, -0.01f});
                    tent.AddSprite("tent_" + std::to_string(1 + line % 2) + ".svg").flipX =
                        (line % 2) == 0;
                }
            }
        }
    }
    for (int i = 0; i < kBoard; ++i) {
        for (int axis = 0; axis < 2; ++axis) {
            Node& header = board.AddChild("Header");
            header.SetLocalPosition(axis == 0 ? Vec3{-half - 1, half - i, -0.1f}
                                              : Vec3{i - half, half + 1, -0.1f});
            TextRenderer& count = header.AddChild("Count").AddText(
                axis == 0 ? std::to_string(i % 9) : "<b>" + std::to_string(i % 5) + "/9</b>");
            count.size = 0.45f;
            count.color = Color::FromBytes(192, 255, 190);
            Node& seq = header.AddChild("Seq");
            seq.SetLocalPosition(0.3f, 0.5f);
            seq.AddText(fmt::format("#{0}", i + 1)).size = 0.25f;
        }
    }
    Node& canvas = CreateCanvas(scene);
    for (int i = 0; i < 8; ++i) {
        Node& label =
            CreateLabel(canvas, "Label", "12:34 INSANE #" + std::to_string(i), {400, 60}, 40);
        // Steps of 60, the height given to each label, stack them without overlap from y = 900
        // down to 480.
        label.SetLocalPosition(0, 900.0f - 60.0f * i);
    }
}

void BM_EngineFrameBoard(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SdlBackendOptions options;
    options.window.hidden = true;
    options.resources = ResourceLocator::FindResourcesFolder();
    options.steppedClock = true;
    std::unique_ptr<SdlBackend> backend = SdlBackend::Create(options);
    if (!backend) {
        state.SkipWithError("no offscreen window");
        return;
    }
    // The engine works on the backend by reference; declared after it, it is destroyed first.
    Engine engine(*backend, ResourceLocator(options.resources));
    engine.RegisterScene("SceneBoard", BuildBoardScene);
    engine.LoadScene("SceneBoard");
    // These two frames run before the search for the tent and outside the timed loop, so whatever
    // the first frames have to set up is not measured.
    engine.RunFrame();
    engine.RunFrame();
    Node* popping = nullptr;
    // Many nodes are called LayerTent; one match is enough, as a single changing node per frame is
    // wanted. If none is found the loop still times frames, just without a change.
    engine.GetWorld().ForEachRoot([&](Node& root) {
        if (root.GetName() == "WorldContainerSquares") {
            popping = root.FindDescendant("LayerTent");
        }
    });
    float scale = 0.2f;
    for (auto _ : state) {
        // Climbs by 0.1 per frame and returns to 0.2 once it has passed 1.1, so the scale differs
        // from the previous frame's every time.
        scale = scale > 1.1f ? 0.2f : scale + 0.1f;
        if (popping != nullptr) {
            popping->SetLocalScale(scale);
        }
        engine.RunFrame();
    }
    state.counters["sprites"] = backend->GetRenderer().LastStats().sprites;
    state.counters["texts"] = backend->GetRenderer().LastStats().texts;
}
BENCHMARK(BM_EngineFrameBoard)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bivo

BENCHMARK_MAIN();
