#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "platform/core/background_runner.h"

namespace bivo {

namespace {

// The desktop's runner: one worker thread, started with the first job. The thread shares only
// this state, which it keeps alive itself, so that the runner can go away while a long job is
// still running (its answer then lands in a closed mailbox).
class ThreadRunner final : public BackgroundRunner {
public:
    explicit ThreadRunner(std::shared_ptr<BackgroundMailbox> mailbox)
        : shared_(std::make_shared<Shared>()) {
        shared_->mailbox = std::move(mailbox);
        std::thread(&ThreadRunner::Work, shared_).detach();
    }
    ~ThreadRunner() override {
        {
            std::lock_guard<std::mutex> lock(shared_->mutex);
            shared_->stopped = true;
            shared_->queue.clear();
        }
        shared_->wake.notify_all();
    }

    void Start(std::uint64_t id, const std::string& name, const std::string& input) override {
        {
            std::lock_guard<std::mutex> lock(shared_->mutex);
            shared_->queue.push_back({id, name, input});
        }
        shared_->wake.notify_one();
    }

private:
    struct Job {
        std::uint64_t id = 0;
        std::string name;
        std::string input;
    };
    struct Shared {
        std::shared_ptr<BackgroundMailbox> mailbox;
        std::mutex mutex;
        std::condition_variable wake;
        std::deque<Job> queue;
        bool stopped = false;
    };

    static void Work(std::shared_ptr<Shared> shared) {
        while (true) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(shared->mutex);
                shared->wake.wait(lock, [&] { return shared->stopped || !shared->queue.empty(); });
                if (shared->stopped) {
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
            shared->mailbox->Put(job.id, std::move(answer));
        }
    }

    std::shared_ptr<Shared> shared_;
};

}  // namespace

std::unique_ptr<BackgroundRunner> MakeBackgroundRunner(std::shared_ptr<BackgroundMailbox> mailbox) {
    return std::make_unique<ThreadRunner>(std::move(mailbox));
}

}  // namespace bivo
