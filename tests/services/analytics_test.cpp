/*
 * Checks event reporting through BivoAnalyticsManager, which has two sinks: the SDK, writing JSON
 * lines to a file in a temporary folder, and the platform service, replaced here by a recorder. A
 * shared ready flag decides whether the SDK sink takes an event; the platform sink does not depend
 * on it. The tests send through the manager, then compare the parsed file lines and the recorded
 * calls in sending order. The closing tests use the event name table and the real platform class,
 * whose output is read from the captured log.
 */
#include "services/analytics_manager.h"

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/log_capture.h"
#include "services/temp_folder.h"

namespace bivo {
namespace {

// Records what reaches the platform's analytics service.
class RecordingPlatformAnalytics : public PlatformAnalytics {
public:
    struct Sent {
        std::string name;
        std::map<std::string, std::string> data;
    };
    void CustomEvent(const std::string& name,
                     const std::map<std::string, std::string>& data) override {
        sent.push_back({name, data});
    }
    std::vector<Sent> sent;
};

// Each line is parsed on its own, so a malformed line throws and fails the test. A file that
// cannot be opened gives an empty list, because the first getline already fails.
std::vector<nlohmann::json> ReadSdkLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

// Declaration order matters: the SDK needs the folder's path, and the manager is given the
// addresses of the flag, the SDK and the platform, so it is built last and destroyed first.
struct AnalyticsFixture : ::testing::Test {
    TempFolder folder;
    std::atomic<bool> sdkReady{true};
    AnalyticsSdk sdk{folder.Path()};
    RecordingPlatformAnalytics platform;
    BivoAnalyticsManager analytics{nullptr, &sdkReady, &sdk, &platform};

    std::vector<nlohmann::json> SdkLines() { return ReadSdkLines(sdk.LogFilePath()); }
};

TEST_F(AnalyticsFixture, BeforeTheSdkIsReadyEventsReachOnlyThePlatform) {
    sdkReady = false;
    analytics.SendEvent(BivoAnalyticsEvent::SELBOARD_SHOW_RATE);
    analytics.SendErrorCode("ERROR__X", std::string("info"));
    EXPECT_TRUE(SdkLines().empty());
    ASSERT_EQ(platform.sent.size(), 2u);
    EXPECT_EQ(platform.sent[0].name, "SELBOARD_SHOW_RATE");
    sdkReady = true;
    analytics.SendEvent(BivoAnalyticsEvent::SELBOARD_SHOW_RATE);
    // One line, not three: events sent while the flag was false are not queued for the SDK.
    ASSERT_EQ(SdkLines().size(), 1u);
    EXPECT_EQ(SdkLines()[0]["event"], "SELBOARD_SHOW_RATE");
    EXPECT_EQ(platform.sent.size(), 3u);
}

TEST_F(AnalyticsFixture, NameRuleCutsNamesOver32CharactersTo30) {
    // The limit and the cut differ: 32 characters pass unchanged, while 33 shrink to 30, not to
    // 32.
    EXPECT_EQ(BivoAnalyticsManager::ApplyNameRule(std::string(32, 'a')), std::string(32, 'a'));
    EXPECT_EQ(BivoAnalyticsManager::ApplyNameRule(std::string(33, 'b')), std::string(30, 'b'));
    analytics.SendEvent(BivoAnalyticsEvent::SHOW_INTERSTITIAL_BETWEEN_MATCHES);
    // The full name has 33 characters, one over the limit, so its last three are dropped.
    EXPECT_EQ(platform.sent.back().name, "SHOW_INTERSTITIAL_BETWEEN_MATC");
    // Two long codes share one name; a 31-character code is sent whole.
    analytics.SendErrorCode("ERROR__ERROR_BANNER_STATE_INVALID_BUILD", std::nullopt);
    analytics.SendErrorCode("ERROR__ERROR_BANNER_STATE_INVALID_DESTROY", std::nullopt);
    analytics.SendErrorCode("ERROR__ERR_GIVE_REWARD_NO_VIDEO", std::nullopt);
    const auto lines = SdkLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1]["event"], "ERROR__ERROR_BANNER_STATE_INVA");
    // The codes differ only from their 35th character on, past the cut at 30, so the SDK file
    // cannot tell them apart.
    EXPECT_EQ(lines[2]["event"], lines[1]["event"]);
    EXPECT_EQ(lines[3]["event"], "ERROR__ERR_GIVE_REWARD_NO_VIDEO");
}

TEST_F(AnalyticsFixture, ExtraInfoParameterOnlyWhenGivenEvenEmpty) {
    analytics.SendErrorCode("ERROR__A", std::string());
    analytics.SendErrorCode("ERROR__B", std::nullopt);
    analytics.SendEventWithParam(BivoAnalyticsEvent::SCREEN_MATCH, "boards", 12);
    const auto lines = SdkLines();
    ASSERT_EQ(lines.size(), 3u);
    // An empty string is still a value and creates the parameter; nullopt leaves params empty.
    EXPECT_EQ(lines[0]["params"], nlohmann::json({{"extrainfo", ""}}));
    EXPECT_TRUE(lines[1]["params"].empty());
    // The number stays a JSON number; the string "12" would not compare equal.
    EXPECT_EQ(lines[2]["params"], nlohmann::json({{"boards", 12}}));
    ASSERT_EQ(platform.sent.size(), 3u);
    EXPECT_EQ(platform.sent[0].data, (std::map<std::string, std::string>{{"extrainfo", ""}}));
    EXPECT_TRUE(platform.sent[1].data.empty());
    EXPECT_TRUE(platform.sent[2].data.empty());  // the platform event carries no data
}

TEST_F(AnalyticsFixture, SdkErrorsNeverReachTheCaller) {
    sdk.SetFailToLogEvents(true);
    LogCapture log;
    EXPECT_NO_THROW(analytics.SendEvent(BivoAnalyticsEvent::SCREEN_MAIN_MENU));
    EXPECT_NO_THROW(analytics.SendErrorCode("ERROR__Z", std::string("x")));
    EXPECT_TRUE(log.ContainsSubstring("Analytics SDK error: "));
    EXPECT_EQ(platform.sent.size(), 2u);  // the other sink still got both
}

TEST_F(AnalyticsFixture, SelectBoardScreenEventPerDifficulty) {
    analytics.SendSelectBoardScreenEvent(BivoDifficultyType::EASY);
    analytics.SendSelectBoardScreenEvent(BivoDifficultyType::INSANE);
    analytics.SendSelectBoardScreenEvent(static_cast<BivoDifficultyType>(5));
    analytics.SendSelectBoardScreenEvent(static_cast<BivoDifficultyType>(-1));
    // Four calls but two records: 5 and -1 name no difficulty and send nothing, without throwing.
    ASSERT_EQ(platform.sent.size(), 2u);
    EXPECT_EQ(platform.sent[0].name, "SCREEN_SELECT_BOARD_EASY");
    EXPECT_EQ(platform.sent[1].name, "SCREEN_SELECT_BOARD_INSANE");
}

TEST(BivoAnalyticsEventMethods, NamesInValueOrder) {
    EXPECT_EQ(
        BivoAnalyticsEventMethods::GetStringOfType(BivoAnalyticsEvent::BUG_FAILED_TO_CREATE_HINT),
        "BUG_FAILED_TO_CREATE_HINT");
    EXPECT_EQ(BivoAnalyticsEventMethods::GetTypeFromString("NO_MORE_HINTS_BUG"),
              BivoAnalyticsEvent::NO_MORE_HINTS_BUG);
    // An unknown name throws instead of falling back to some event.
    EXPECT_THROW(BivoAnalyticsEventMethods::GetTypeFromString("NOPE"), GameError);
}

TEST(PlatformAnalytics, WritesOneLogLinePerEvent) {
    LogCapture log;
    // The real class, not the recorder: data follows the name as compact JSON.
    PlatformAnalytics platform;
    platform.CustomEvent("SCREEN_MATCH");
    platform.CustomEvent("ERROR__X", {{"extrainfo", "disk full"}});
    EXPECT_TRUE(log.Contains("Analytics: SCREEN_MATCH"));
    EXPECT_TRUE(log.Contains("Analytics: ERROR__X {\"extrainfo\":\"disk full\"}"));
}

}  // namespace
}  // namespace bivo
