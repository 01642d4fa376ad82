#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "platform/core/background_jobs.h"

namespace bivo {

// Where the answers of BackgroundJobs wait for the main thread. Shared with whatever runs the jobs,
// which may outlive the queue: once closed, answers are dropped.
class BackgroundMailbox {
public:
    using Answers = std::deque<std::pair<std::uint64_t, BackgroundJobAnswer>>;

    void Put(std::uint64_t id, BackgroundJobAnswer answer) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!closed_) {
            answers_.emplace_back(id, std::move(answer));
        }
    }
    Answers Take() {
        std::lock_guard<std::mutex> lock(mutex_);
        Answers taken;
        taken.swap(answers_);
        return taken;
    }
    void Close() {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
        answers_.clear();
    }

private:
    std::mutex mutex_;
    Answers answers_;
    bool closed_ = false;
};

// Runs each job it is given, in order, off the main thread, and puts its answer in the mailbox.
// One per BackgroundJobs; destroying it drops the jobs not yet started.
class BackgroundRunner {
public:
    virtual ~BackgroundRunner() = default;
    virtual void Start(std::uint64_t id, const std::string& name, const std::string& input) = 0;
};

// The runner of this build: a worker thread on the desktop, the worker module in a browser.
std::unique_ptr<BackgroundRunner> MakeBackgroundRunner(std::shared_ptr<BackgroundMailbox> mailbox);

}  // namespace bivo
