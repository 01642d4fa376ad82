#include <emscripten/emscripten.h>

#include <exception>
#include <stdexcept>
#include <string>

#include "platform/core/background_jobs.h"

// The entry of the worker module (bivo-worker.js): the page posts "name\0input", the worker runs
// the named job and replies "o" + output or "e" + the error's message.
extern "C" EMSCRIPTEN_KEEPALIVE void bivo_run_background_job(char* data, int size) {
    static const bool registered = (bivo::RegisterWorkerJobs(), true);
    (void)registered;
    const std::string message(data, static_cast<std::size_t>(size));
    const std::size_t split = message.find('\0');
    std::string reply;
    try {
        if (split == std::string::npos) {
            throw std::invalid_argument("Bad background job message");
        }
        reply = "o" + bivo::RunBackgroundJob(message.substr(0, split), message.substr(split + 1));
    } catch (const std::exception& e) {
        reply = std::string("e") + e.what();
    } catch (...) {
        reply = "eUnknown error";
    }
    emscripten_worker_respond(reply.data(), static_cast<int>(reply.size()));
}
