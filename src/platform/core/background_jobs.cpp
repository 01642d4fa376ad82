/*
 * Queues named jobs on a runner and hands each answer back to the callback posted with it. Post
 * pairs a fresh id with the callback, and DeliverFinished matches answers from the shared mailbox
 * by that id. The runner is made at the first Post, so an unused queue starts none.
 */
#include "platform/core/background_jobs.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "platform/core/background_runner.h"

namespace bivo {

struct BackgroundJobs::Impl {
    std::shared_ptr<BackgroundMailbox> mailbox = std::make_shared<BackgroundMailbox>();
    std::unique_ptr<BackgroundRunner> runner;
    std::uint64_t nextId = 0;
    // The callbacks still waiting, in posting order.
    std::deque<std::pair<std::uint64_t, OnDone>> waiting;
};

BackgroundJobs::BackgroundJobs() : impl_(std::make_unique<Impl>()) {}

BackgroundJobs::~BackgroundJobs() {
    impl_->mailbox->Close();
}

void BackgroundJobs::Post(const std::string& name, const std::string& input, OnDone onDone) {
    if (!impl_->runner) {
        impl_->runner = MakeBackgroundRunner(impl_->mailbox);
    }
    const std::uint64_t id = impl_->nextId++;
    impl_->waiting.emplace_back(id, std::move(onDone));
    impl_->runner->Start(id, name, input);
}

void BackgroundJobs::DeliverFinished() {
    // Take empties the mailbox in one step, so answers arriving while callbacks run wait for the
    // next call.
    for (auto& [id, answer] : impl_->mailbox->Take()) {
        auto& waiting = impl_->waiting;
        const auto found = std::find_if(waiting.begin(), waiting.end(),
                                        [id = id](const auto& entry) { return entry.first == id; });
        if (found == waiting.end()) {
            continue;
        }
        // The entry goes before the callback runs: the callback may Post, which would invalidate
        // the iterator.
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
