/*
 * Checks a job queue that runs registered string functions off the main thread and hands their
 * answers back through callbacks. The fixture registers three jobs by name before each test; a
 * test then posts inputs to its own BackgroundJobs, calls DeliverFinished until Pending reaches
 * zero and compares what the callbacks collected. The gate and the run counter are shared between
 * the job's thread and the test, so they are atomic, and the test that uses them resets them
 * first.
 */
#include "platform/core/background_jobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace bivo {
namespace {

std::string Reverse(const std::string& input) {
    return std::string(input.rbegin(), input.rend());
}

std::string Fail(const std::string& input) {
    throw std::runtime_error("cannot do " + input);
}

std::atomic<bool> gateOpen{false};
std::atomic<int> gatedRuns{0};

// Waits until the test opens the gate: a job still running while its queue goes away.
std::string Gated(const std::string& input) {
    ++gatedRuns;
    while (!gateOpen.load()) {
        std::this_thread::yield();
    }
    return input;
}

// Delivers once a frame until every job is answered (or a generous minute passes).
void DeliverAll(BackgroundJobs& jobs) {
    // The deadline keeps a lost answer from hanging the run: the loop then ends with jobs pending
    // and the caller's own expectations fail.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (jobs.Pending() > 0 && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        jobs.DeliverFinished();
    }
}

class BackgroundJobsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterBackgroundJob("test.reverse", &Reverse);
        RegisterBackgroundJob("test.fail", &Fail);
        RegisterBackgroundJob("test.gated", &Gated);
    }
};

TEST_F(BackgroundJobsTest, AnswersComeInPostingOrderOnTheMainThreadOnlyWhenDelivered) {
    BackgroundJobs jobs;
    std::vector<std::string> outputs;
    const auto mainThread = std::this_thread::get_id();
    for (const char* text : {"abc", "tents", "", "xy"}) {
        // No lock guards outputs, because the callback runs on this thread inside DeliverFinished,
        // as the thread id check confirms.
        jobs.Post("test.reverse", text, [&](const BackgroundJobAnswer& answer) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            EXPECT_FALSE(answer.Failed());
            outputs.push_back(answer.output);
        });
    }
    EXPECT_TRUE(outputs.empty());  // never during Post
    EXPECT_EQ(jobs.Pending(), 4u);
    DeliverAll(jobs);
    EXPECT_EQ(outputs, (std::vector<std::string>{"cba", "stnet", "", "yx"}));
    EXPECT_EQ(jobs.Pending(), 0u);
}

TEST_F(BackgroundJobsTest, AnErrorOrAnUnknownJobIsAnsweredWithItsMessage) {
    BackgroundJobs jobs;
    std::vector<std::string> errors;
    const auto keep = [&](const BackgroundJobAnswer& answer) {
        EXPECT_TRUE(answer.Failed());
        EXPECT_TRUE(answer.output.empty());
        errors.push_back(answer.error);
    };
    jobs.Post("test.fail", "that", keep);
    jobs.Post("test.missing", "", keep);
    DeliverAll(jobs);
    EXPECT_EQ(errors,
              (std::vector<std::string>{"cannot do that", "Unknown background job: test.missing"}));
    // Run directly, the unknown name throws instead of giving an answer that carries the error.
    EXPECT_THROW(RunBackgroundJob("test.missing", ""), std::invalid_argument);
    EXPECT_EQ(RunBackgroundJob("test.reverse", "ab"), "ba");
}

TEST_F(BackgroundJobsTest, GoingAwayDropsWhatIsLeftWithoutWaitingForTheRunningJob) {
    gateOpen = false;
    gatedRuns = 0;
    bool called = false;
    {
        BackgroundJobs jobs;
        jobs.Post("test.gated", "first", [&](const BackgroundJobAnswer&) { called = true; });
        jobs.Post("test.gated", "second", [&](const BackgroundJobAnswer&) { called = true; });
        // Waits until the first job is inside Gated, so the queue goes away with one job running
        // and one still waiting.
        while (gatedRuns.load() == 0) {
            std::this_thread::yield();
        }
    }  // the first job is still running here
    // Opened only after the queue is gone: if its destructor waited for the running job, this line
    // would never be reached and the test would hang.
    gateOpen = true;
    EXPECT_FALSE(called);
    EXPECT_EQ(gatedRuns.load(), 1);
}

}  // namespace
}  // namespace bivo
