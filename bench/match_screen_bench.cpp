// The match screen on a 33 x 33 board on the headless backend: an idle frame, the frame of a tap
// and the second that follows a tap (tent animation, balloon pass, delayed validation).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "match_screen/match_screen_layout.h"
#include "match_screen/match_screen_script.h"
#include "match_screen/match_services.h"
#include "model/board_raw.h"
#include "model/current_match.h"
#include "platform/core/log.h"
#include "platform/headless/test_harness.h"

namespace bivo {
namespace {

// Serves the screen and remembers nothing.
class QuietServices : public BivoMatchServices {
public:
    explicit QuietServices(BivoCurrentMatch* match) : match_(match) {}
    BivoCurrentMatch* GetCurrentMatch() override { return match_; }
    void InitializeOnScreenStart() override {}
    void UpdateGameManager() override {}
    void SaveOngoingMatch() override { benchmark::DoNotOptimize(match_->BuildOngoingSaveData()); }
    void SaveFinishedMatch() override {}
    void SetHasUsedTwoFingerToZoom() override {}
    void SetHasUsedTwoFingerToDrag() override {}
    void IncrementNumberOfPlayedMinutesWithoutInterstitial() override {}
    std::int32_t GetPlayedSecondsNotYetCounted() override { return playedSeconds_; }
    void SetPlayedSecondsNotYetCounted(std::int32_t seconds) override { playedSeconds_ = seconds; }
    int GetNumberOfCoins() override { return 8; }
    void IncrementNumberOfMatchesFinished(BivoDifficultyType) override {}
    void GiveCoinsDueToMatchFinished(BivoDifficultyType) override {}
    int GetNumberOfCoinsPerDiff(BivoDifficultyType) override { return 16; }
    BivoDifficultyType GetSelectedDiff() override { return BivoDifficultyType::INSANE; }
    void SetLastFinishedMatch(BivoDifficultyType, int) override {}
    std::string GetWorldBoardDiffAndNum(BivoDifficultyType, int n) override {
        return "Insane #" + std::to_string(n);
    }
    std::optional<std::string> GetTranslatedText(const std::string&) override { return {}; }
    std::optional<std::string> GetCurrentToastText() override { return {}; }
    Event<>* GetToastChangedEvent() override { return nullptr; }
    float GetCurrentBannerHeightFactor() override { return 0.05f; }
    float GetBannerHeightCanvasUnits() override { return bannerHeight_; }
    void SetBannerHeightCanvasUnits(float height) override { bannerHeight_ = height; }
    void NotifyChangedBannerSize() override {}
    void SetBannerVisibleByScreenFlow(bool) override {}
    void PreloadRewardedVideoIfPossible() override {}
    bool IsFullScreenAdShowing() override { return false; }
    void PlaySoundToggleSquare(BivoSquareState) override {}
    void PlayButtonSound() override {}
    void PlaySoundVictory() override {}
    void PlaySoundErrorIssue() override {}
    void PlaySoundToggleLinkTree() override {}

private:
    BivoCurrentMatch* match_;
    float bannerHeight_ = 0.0f;
    std::int32_t playedSeconds_ = 0;
};

// A 33 x 33 board line: tents on even lines and columns, each tree below its tent (to its right
// on the last line), a scatter of places left empty; 217 trees.
std::string InsaneBoardLine() {
    const int n = 33;
    std::vector<int> trees, tents, lineCounts(n, 0), colCounts(n, 0);
    for (int l = 0; l < n; l += 2) {
        for (int c = 0; c < n; c += 2) {
            const unsigned hash = static_cast<unsigned>(l * n + c + 1) * 2654435761u;
            if ((hash >> 28) < 4 || (l == n - 1 && c + 1 >= n)) {
                continue;
            }
            tents.push_back(l * n + c);
            trees.push_back(l == n - 1 ? l * n + c + 1 : (l + 1) * n + c);
            ++lineCounts[static_cast<std::size_t>(l)];
            ++colCounts[static_cast<std::size_t>(c)];
        }
    }
    auto join = [](const std::vector<int>& v) {
        std::string out;
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (i > 0) {
                out += ',';
            }
            out += std::to_string(v[i]);
        }
        return out;
    };
    return "5;1;33;33;" + std::to_string(trees.size()) + ";" + join(trees) + ";" +
           join(lineCounts) + ";" + join(colCounts) + ";" + join(tents) + ";;;";
}

struct OpenBoard {
    OpenBoard() {
        BivoMatchEnvironment env;
        env.clock = &harness.GetBackend().GetManualClock();
        match = BivoCurrentMatch::BuildFromStatic(
            BivoStaticBoardRaw::BuildFromTextLine(InsaneBoardLine(), false), 0, env);
        harness.RegisterScene("SceneMatch", [this](Scene& scene) {
            BuildSceneMatch(scene, std::make_unique<QuietServices>(match.get()), 3);
        });
        harness.RegisterScene("SceneSelBoards", [](Scene& scene) { scene.CreateRoot("Sel"); });
        harness.StartScene("SceneMatch");
        harness.StepSeconds(3.0);  // the wave is over
        screen = harness.GetWorld().FindBehaviour<BivoMatchScreenScript>();
    }
    // The match outlives the screen, as it does in the game.
    std::unique_ptr<BivoCurrentMatch> match;
    HeadlessHarness harness;
    BivoMatchScreenScript* screen = nullptr;
};

void BM_MatchScreenIdleFrame(benchmark::State& state) {
    Log::SetDevelopmentBuild(false);
    OpenBoard board;
    for (auto _ : state) {
        board.harness.Step();
    }
    state.counters["squares"] = static_cast<double>(board.screen->CountInnerSquares());
}
BENCHMARK(BM_MatchScreenIdleFrame)->Unit(benchmark::kMicrosecond);

// A tap on an empty square (its move in the model) and the frame that applies it.
void BM_MatchScreenTapAndItsFrame(benchmark::State& state) {
    Log::SetDevelopmentBuild(false);
    OpenBoard board;
    int line = 1;
    for (auto _ : state) {
        board.screen->HandleClickAtLineCol(line, 1);  // unknown -> grass, or back
        board.harness.Step();
        state.PauseTiming();
        board.harness.StepSeconds(1.2);  // let its animations and checks pass
        line = line == 1 ? 3 : 1;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MatchScreenTapAndItsFrame)->Unit(benchmark::kMicrosecond);

// A finger's tap on an empty square through the whole input path: the frame of the press and
// the frame of the release, in which the tap becomes a move and its views are refreshed.
void BM_MatchScreenFingerTapFrames(benchmark::State& state) {
    Log::SetDevelopmentBuild(false);
    OpenBoard board;
    int line = 1;
    int changed = 0;
    for (auto _ : state) {
        const BivoSquareState before = board.match->GetSquareState(line, 1);
        const Vec2 at = board.harness.WorldToScreen({board.match->ConvertSquareColToWorldX(1),
                                                     board.match->ConvertSquareLineToWorldY(line)});
        board.harness.TapScreen(at);  // down one frame, up the next
        state.PauseTiming();
        changed += board.match->GetSquareState(line, 1) != before ? 1 : 0;
        board.harness.StepSeconds(1.2);
        line = line == 1 ? 3 : 1;
        state.ResumeTiming();
    }
    state.counters["frames"] = 2;
    // 1 when every tap reached the square.
    state.counters["taps_landed"] =
        static_cast<double>(changed) /
        static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_MatchScreenFingerTapFrames)->Unit(benchmark::kMicrosecond);

// A tap and the 24 frames after it (the balloon pass at 0.5 s, the validation at 0.7 s).
void BM_MatchScreenTapAndTheSecondAfter(benchmark::State& state) {
    Log::SetDevelopmentBuild(false);
    OpenBoard board;
    int line = 1;
    for (auto _ : state) {
        board.screen->HandleClickAtLineCol(line, 1);
        board.harness.Step(25);
        line = line == 1 ? 3 : 1;
    }
    state.counters["frames"] = 25;
}
BENCHMARK(BM_MatchScreenTapAndTheSecondAfter)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bivo

BENCHMARK_MAIN();
