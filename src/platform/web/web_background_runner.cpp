#include <emscripten/emscripten.h>

#include <memory>
#include <string>
#include <utility>

#include "platform/core/background_runner.h"

// In a web page the jobs run in the game's worker module (bivo-worker.js beside the page, built
// from src/platform/web/worker), which the browser runs on a thread of its own; its answers come
// back to the page's thread between frames.
namespace bivo {

namespace {

// The page's one worker, started with the first job; every queue shares it, and it answers in
// the order it was asked.
worker_handle PageWorker() {
    static const worker_handle worker = emscripten_create_worker("bivo-worker.js");
    return worker;
}

struct PendingReply {
    std::weak_ptr<BackgroundMailbox> mailbox;
    std::uint64_t id = 0;
};

// The worker's reply: "o" and the output, or "e" and the error's message.
void OnReply(char* data, int size, void* arg) {
    const std::unique_ptr<PendingReply> reply(static_cast<PendingReply*>(arg));
    const auto mailbox = reply->mailbox.lock();
    if (!mailbox) {
        return;
    }
    const std::string text = size > 0 ? std::string(data, static_cast<std::size_t>(size)) : "";
    BackgroundJobAnswer answer;
    if (!text.empty() && text[0] == 'o') {
        answer.output = text.substr(1);
    } else {
        answer.error = text.empty() ? "No answer from the worker" : text.substr(1);
    }
    mailbox->Put(reply->id, std::move(answer));
}

class WorkerRunner final : public BackgroundRunner {
public:
    explicit WorkerRunner(std::shared_ptr<BackgroundMailbox> mailbox)
        : mailbox_(std::move(mailbox)) {}

    void Start(std::uint64_t id, const std::string& name, const std::string& input) override {
        std::string message = name;
        message.push_back('\0');
        message += input;
        emscripten_call_worker(PageWorker(), "bivo_run_background_job", message.data(),
                               static_cast<int>(message.size()), &OnReply,
                               new PendingReply{mailbox_, id});
    }

private:
    std::shared_ptr<BackgroundMailbox> mailbox_;
};

}  // namespace

std::unique_ptr<BackgroundRunner> MakeBackgroundRunner(std::shared_ptr<BackgroundMailbox> mailbox) {
    return std::make_unique<WorkerRunner>(std::move(mailbox));
}

}  // namespace bivo
