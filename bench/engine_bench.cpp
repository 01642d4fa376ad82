// Per-frame cost of the engine layer on the headless backend: the frame loop, the UI layout and
// the draw list, without any drawing.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "platform/headless/test_harness.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"

namespace {

std::atomic<long> g_allocations{0};

}  // namespace

// Counts heap allocations so the figures show whether an idle frame allocates.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace bivo {
namespace {

// An idle behaviour, like a square view with nothing to animate.
struct IdleView : Behaviour {
    int counter = 0;
    void Update() override { ++counter; }
};

// Runs frames of a scene and reports time and heap allocations per frame.
void RunFrames(benchmark::State& state, HeadlessHarness& h) {
    h.Step(3);  // warm the reused buffers
    const long before = g_allocations.load();
    long frames = 0;
    for (auto _ : state) {
        h.Step();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames);
    state.counters["draw_items"] =
        static_cast<double>(h.GetEngine().GetLastDrawList().items.size());
}

// 5,000 nodes in a tree (1,000 groups of five), nothing drawn, one idle behaviour per group
// when asked.
void BM_IdleNodes5000(benchmark::State& state) {
    const bool withBehaviours = state.range(0) != 0;
    HeadlessHarness h;
    h.StartScene([&](Scene& s) {
        Node& root = s.CreateRoot("World");
        for (int g = 0; g < 1000; ++g) {
            Node& group = root.AddChild("Group" + std::to_string(g));
            group.SetLocalPosition({static_cast<float>(g % 33), static_cast<float>(g / 33), 0});
            for (int c = 0; c < 4; ++c) {
                group.AddChild("Child" + std::to_string(c));
            }
            if (withBehaviours) {
                group.AddBehaviour<IdleView>();
            }
        }
    });
    RunFrames(state, h);
}
BENCHMARK(BM_IdleNodes5000)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A 33 x 33 board: every square with a background and one more sprite (tree or tent), a header
// text per row and column plus a few, under a canvas with a top bar of buttons. Nothing changes
// from frame to frame. Zoomed out (all visible) or in (most culled).
void BM_Board33Frame(benchmark::State& state) {
    const bool zoomedIn = state.range(0) != 0;
    HeadlessHarness h;
    h.StartScene([&](Scene& s) {
        Node& squares = s.CreateRoot("WorldContainerSquares");
        const int n = 33;
        for (int line = 0; line < n; ++line) {
            for (int col = 0; col < n; ++col) {
                Node& sq = squares.AddChild("InnerSquare");
                sq.SetLocalPosition({col - n * 0.5f + 0.5f, n * 0.5f - line - 0.5f, -0.1f});
                sq.AddChild("LayerBkg").AddSprite();
                sq.AddChild("LayerTent")
                    .AddSprite((line + col) % 3 == 0 ? "tree_1.svg" : "tent_1.svg");
                sq.AddBehaviour<IdleView>();
            }
        }
        for (int i = 0; i < 140; ++i) {
            Node& header = squares.AddChild("Header");
            header.SetLocalPosition({i % 2 == 0 ? -17.0f : i * 0.2f - 16, 17, -0.15f});
            header.AddText(std::to_string(i % 9)).size = 0.45f;
        }
        Node& canvas = CreateCanvas(s);
        Node& bar = CreateImage(canvas, "TopBar", "", {1080, 160});
        bar.GetRectTransform()->SetFixed({0.5f, 1}, {1080, 160});
        for (int b = 0; b < 5; ++b) {
            Button& button =
                CreateButton(bar, "Button" + std::to_string(b), "button.svg", {140, 140}, "x");
            button.GetNode().SetLocalPosition(-400 + b * 200.0f, 0);
        }
    });
    h.GetEngine().GetCamera().SetOrthographicSize(zoomedIn ? 4.0f : 30.0f);
    RunFrames(state, h);
}
BENCHMARK(BM_Board33Frame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One sequence waiting a frame and one scheduled call per square view, all live.
void BM_SequencesAndCalls(benchmark::State& state) {
    struct Pulse : Behaviour {
        Sequence Run() {
            while (true) {
                GetNode().SetLocalScale(
                    1.0f + 0.01f * static_cast<float>(GetEngine().GetFrameCount() % 5));
                co_await WaitFrames(1);
            }
        }
        void Start() override { StartSequence(Run()); }
    };
    HeadlessHarness h;
    h.StartScene([&](Scene& s) {
        Node& root = s.CreateRoot("World");
        for (int i = 0; i < state.range(0); ++i) {
            root.AddChild("Square").AddBehaviour<Pulse>();
        }
    });
    RunFrames(state, h);
}
BENCHMARK(BM_SequencesAndCalls)->Arg(100)->Arg(1089)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bivo

BENCHMARK_MAIN();
