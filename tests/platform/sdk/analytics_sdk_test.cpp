/*
 * Runs the analytics SDK against a real folder under the system's temporary directory, a different
 * one for each test. The first test follows the dependency check through its callback and then
 * makes its start fail. The second logs events, reads the file back as text and compares whole
 * lines, so key order and escaping count too.
 */
#include "platform/sdk/analytics_sdk.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

namespace bivo {
namespace {

// The process id keeps simultaneous runs apart. The folder is removed but not created, so the SDK
// starts from a path that does not exist.
std::filesystem::path FreshFolder(const char* tag) {
    auto path = std::filesystem::temp_directory_path() /
                (std::string("bivo-sdk-") + tag + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path);
    return path;
}

TEST(AnalyticsSdk, DependencyCheckAnswersOnAnotherThread) {
    const auto folder = FreshFolder("check");
    for (auto expected :
         {AnalyticsDependencyStatus::AVAILABLE, AnalyticsDependencyStatus::UNAVAILABLE_MISSING}) {
        AnalyticsSdk::Options options;
        options.checkDelaySeconds = 0.01;
        options.checkResult = expected;
        AnalyticsSdk sdk(folder, options);
        std::atomic<int> status{-1};
        std::atomic<bool> otherThread{false};
        const auto caller = std::this_thread::get_id();
        sdk.CheckAndFixDependenciesAsync([&](AnalyticsDependencyStatus s) {
            otherThread = std::this_thread::get_id() != caller;
            status = static_cast<int>(s);
        });
        // The callback writes to this iteration's locals by reference, so the wait comes before
        // they are read or go out of scope.
        sdk.WaitForCheck();
        EXPECT_EQ(status.load(), static_cast<int>(expected));
        EXPECT_TRUE(otherThread.load());
    }
    AnalyticsSdk::Options failing;
    failing.failToStartCheck = true;
    AnalyticsSdk sdk(folder, failing);
    EXPECT_THROW(sdk.CheckAndFixDependenciesAsync([](AnalyticsDependencyStatus) {}),
                 std::runtime_error);
    std::filesystem::remove_all(folder);
}

TEST(AnalyticsSdk, AppendsOneJsonLinePerEventToTheDataFolder) {
    const auto folder = FreshFolder("log");
    {
        AnalyticsSdk sdk(folder);
        sdk.LogEvent("FIRST");
        sdk.LogEvent("SECOND", "extrainfo", std::string("a \"quoted\" text"));
        sdk.SetFailToLogEvents(true);
        EXPECT_THROW(sdk.LogEvent("LOST"), std::runtime_error);
    }
    // The block above has already destroyed the first SDK. Numbering restarts with the new object,
    // hence seq 1 again on the third line.
    AnalyticsSdk reopened(folder);  // a later run appends
    reopened.LogEvent("THIRD", "n", 3);
    std::ifstream in(folder / "analytics.jsonl");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], R"({"event":"FIRST","params":{},"seq":1})");
    EXPECT_EQ(lines[1], R"({"event":"SECOND","params":{"extrainfo":"a \"quoted\" text"},"seq":2})");
    EXPECT_EQ(lines[2], R"({"event":"THIRD","params":{"n":3},"seq":1})");
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace bivo
