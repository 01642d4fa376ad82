// Services: loading a language, composing an issue text, the ads tick of every frame, and one
// analytics event through the SDK stand-in (a line appended to analytics.jsonl).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>

#include "model/current_match.h"
#include "persistence/prefs_manager.h"
#include "platform/core/log.h"
#include "platform/storage/memory_key_value_store.h"
#include "services/ads_manager.h"
#include "services/analytics_manager.h"
#include "services/translation_manager.h"

namespace bivo {
namespace {

// Times four service calls in isolation: switching the language, composing a validation message,
// the per-frame ads update and sending one analytics event. Each benchmark builds its manager and
// whatever that depends on as locals outside the timed loop, dependencies first, because the
// managers receive them by pointer or reference. Clocks are advanced by hand, so simulated time
// costs no waiting.
void BM_TranslationLoadLanguage(benchmark::State& state) {
    ResourceLocator resources{std::filesystem::path(BIVO_SOURCE_RESOURCES_DIR)};
    BivoTranslationManager manager(nullptr, &resources);
    bool portuguese = false;
    for (auto _ : state) {
        // Alternates between two languages, so no iteration asks for the one that was just loaded.
        manager.SetLanguageAndLoad(portuguese ? BivoLanguageType::PT : BivoLanguageType::ES);
        portuguese = !portuguese;
    }
    state.counters["entries"] = static_cast<double>(manager.loadedTranslationLinesList.size());
}
BENCHMARK(BM_TranslationLoadLanguage);

void BM_ValidationIssueTextWrongCount(benchmark::State& state) {
    ResourceLocator resources{std::filesystem::path(BIVO_SOURCE_RESOURCES_DIR)};
    BivoTranslationManager manager(nullptr, &resources);
    // Loaded once up front; the loop measures composing the text and not reading the language.
    manager.SetLanguageAndLoad(BivoLanguageType::PT);
    const std::int32_t params[] = {1, 4, 2};
    for (auto _ : state) {
        benchmark::DoNotOptimize(manager.GetValidationIssueText(
            BivoValidationIssueType::TENTS_WRONG_NUMBER_ON_LINE, params));
    }
}
BENCHMARK(BM_ValidationIssueTextWrongCount);

// Minimal host: real preferences over an in-memory store, no analytics, no current match, and
// reported errors are dropped.
class BenchAdsHost : public BivoAdsHost {
public:
    BivoPrefsManager& GetPrefs() override { return prefs; }
    BivoAnalyticsManager* GetAnalytics() override { return nullptr; }
    const BivoCurrentMatch* GetCurrentMatch() const override { return nullptr; }
    void ReportErrorFull(const std::string&, const std::exception*,
                         const std::optional<std::string>&) override {}
    MemoryKeyValueStore store;
    ManualWallClock wall{1767268800};
    // Must stay below store and wall: members are constructed in declaration order, and this one
    // is constructed from the other two.
    BivoPrefsManager prefs{store, wall};
};

// A frame's ads tick with a visible banner and a loaded interstitial (the steady state of a match).
void BM_AdsManagerTickWithBanner(benchmark::State& state) {
    Log::SetDevelopmentBuild(false);
    BenchAdsHost host;
    ManualClock clock(100.0);
    AdNetwork network(clock);
    BivoAdsManager ads(host, &network, clock, [] {
        return ScreenInfo{540, 960, Rect{0.0f, 0.0f, 540.0f, 960.0f}};
    });
    ads.SetBannerVisibleByScreenFlow(true);
    // 120 updates of 1/24 second move the clock from 100 to 105, so five simulated seconds of
    // start-up pass before timing begins.
    for (int i = 0; i < 24 * 5; ++i) {
        clock.Advance(1.0 / 24.0);
        ads.Update();
    }
    for (auto _ : state) {
        // The clock moves on before each update here too; otherwise every measured update would
        // see the same instant.
        clock.Advance(1.0 / 24.0);
        ads.Update();
        benchmark::DoNotOptimize(ads.GetCurrentBannerHeightFactor());
    }
}
BENCHMARK(BM_AdsManagerTickWithBanner);

void BM_AnalyticsEventThroughTheSdk(benchmark::State& state) {
    // The process id keeps two runs at the same time from sharing, and then deleting, one folder.
    const auto folder = std::filesystem::temp_directory_path() /
                        ("bivo-services-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        AnalyticsSdk sdk(folder);
        std::atomic<bool> ready{true};
        BivoAnalyticsManager analytics(nullptr, &ready, &sdk, nullptr);
        for (auto _ : state) {
            analytics.SendErrorCode("ERROR__ERROR_WRITE_ONGOING_MATCHES", std::string("disk full"));
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_AnalyticsEventThroughTheSdk);

}  // namespace
}  // namespace bivo

BENCHMARK_MAIN();
