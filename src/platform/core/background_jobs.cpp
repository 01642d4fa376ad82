#include "platform/core/background_jobs.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

namespace bivo {

// The desktop's queue: one worker thread, started with the first job, and a mailbox of answers
// that the main thread empties. The thread shares only this state, which it keeps alive itself,
// so that the queue can go away while a long job is still running.
struct BackgroundJobs::Impl {
    struct Job {
        std::uint64_t id = 0;
        std::string name;
        std::string input;
    };
    struct Shared {
        std::mutex mutex;
        std::condition_variable wake;
        std::deque<Job> queue;
        std::deque<std::pair<std::uint64_t, BackgroundJobAnswer>> answers;
        bool closed = false;
    };

    static void Work(const std::shared_ptr<Shared>& shared) {
        while (true) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(shared->mutex);
                shared->wake.wait(lock, [&] { return shared->closed || !shared->queue.empty(); });
                if (shared->closed) {
                    return;
                }
                job = std::move(shared->queue.front());
                shared->queue.pop_front();
            }
            BackgroundJobAnswer answer;
            try {
                answer.output = RunBackgroundJob(job.name, job.input);
            } catch (const std::exception& e) {
                answer.error = e.what();
            } catch (...) {
                answer.error = "Unknown error";
            }
            std::lock_guard<std::mutex> lock(shared->mutex);
            if (!shared->closed) {
                shared->answers.emplace_back(job.id, std::move(answer));
            }
        }
    }

    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    std::thread worker;
    std::uint64_t nextId = 0;
    // Main thread only: the callbacks still waiting, in posting order.
    std::deque<std::pair<std::uint64_t, OnDone>> waiting;
};

BackgroundJobs::BackgroundJobs() : impl_(std::make_unique<Impl>()) {}

BackgroundJobs::~BackgroundJobs() {
    {
        std::lock_guard<std::mutex> lock(impl_->shared->mutex);
        impl_->shared->closed = true;
        impl_->shared->queue.clear();
    }
    impl_->shared->wake.notify_all();
    if (impl_->worker.joinable()) {
        impl_->worker.detach();
    }
}

void BackgroundJobs::Post(const std::string& name, const std::string& input, OnDone onDone) {
    const std::uint64_t id = impl_->nextId++;
    impl_->waiting.emplace_back(id, std::move(onDone));
    {
        std::lock_guard<std::mutex> lock(impl_->shared->mutex);
        impl_->shared->queue.push_back({id, name, input});
    }
    if (!impl_->worker.joinable()) {
        impl_->worker = std::thread(&Impl::Work, impl_->shared);
    }
    impl_->shared->wake.notify_one();
}

void BackgroundJobs::DeliverFinished() {
    std::deque<std::pair<std::uint64_t, BackgroundJobAnswer>> answers;
    {
        std::lock_guard<std::mutex> lock(impl_->shared->mutex);
        answers.swap(impl_->shared->answers);
    }
    for (auto& [id, answer] : answers) {
        auto& waiting = impl_->waiting;
        const auto found = std::find_if(waiting.begin(), waiting.end(),
                                        [id = id](const auto& entry) { return entry.first == id; });
        if (found == waiting.end()) {
            continue;
        }
        OnDone onDone = std::move(found->second);
        waiting.erase(found);
        if (onDone) {
            onDone(answer);
        }
    }
}

std::size_t BackgroundJobs::Pending() const {
    return impl_->waiting.size();
}

}  // namespace bivo
