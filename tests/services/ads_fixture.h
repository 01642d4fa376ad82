#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/board_raw.h"
#include "model/current_match.h"
#include "persistence/prefs_manager.h"
#include "platform/core/clock.h"
#include "platform/storage/memory_key_value_store.h"
#include "services/ads_manager.h"
#include "services/analytics_manager.h"

namespace bivo::test {

// Records what reaches the platform's analytics service.
class RecordingPlatformAnalytics : public PlatformAnalytics {
public:
    void CustomEvent(const std::string& name,
                     const std::map<std::string, std::string>& data) override {
        names.push_back(name);
        datas.push_back(data);
    }
    std::vector<std::string> names;
    std::vector<std::map<std::string, std::string>> datas;
};

// The game manager's side of the ads manager: preferences in memory, a match that can be set,
// error reports recorded as (code, extra information or the exception's text).
class FakeAdsHost : public BivoAdsHost {
public:
    struct Report {
        std::string code;
        std::optional<std::string> text;
    };

    BivoPrefsManager& GetPrefs() override { return prefs; }
    BivoAnalyticsManager* GetAnalytics() override { return &analytics; }
    const BivoCurrentMatch* GetCurrentMatch() const override { return match.get(); }
    void ReportErrorFull(const std::string& code, const std::exception* e,
                         const std::optional<std::string>& extra) override {
        reports.push_back(
            {code, extra ? extra : (e ? std::optional<std::string>(e->what()) : std::nullopt)});
    }
    bool HasReport(const std::string& code) const {
        for (const Report& r : reports) {
            if (r.code == code) {
                return true;
            }
        }
        return false;
    }

    // A 3 x 3 board of the difficulty with the given match time.
    void SetMatch(BivoDifficultyType diff, float matchSeconds) {
        const int diffNum = static_cast<int>(diff) + 1;
        auto board = BivoStaticBoardRaw::BuildFromTextLine(
            std::to_string(diffNum) + ";9;3;3;2;6,2;0,2,0;1,0,1;3,5;;;", true);
        BivoMatchEnvironment env;
        env.clock = &clock;
        match = BivoCurrentMatch::BuildFromStatic(board, -1, env);
        match->AddPlayedSeconds(matchSeconds);
    }

    ManualClock clock{1000.0};
    MemoryKeyValueStore store;
    ManualWallClock wall{1767225600};
    BivoPrefsManager prefs{store, wall};
    RecordingPlatformAnalytics platform;
    BivoAnalyticsManager analytics{nullptr, nullptr, nullptr, &platform};
    std::unique_ptr<BivoCurrentMatch> match;
    std::vector<Report> reports;
};

}  // namespace bivo::test
