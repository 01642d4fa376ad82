#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace bivo {

// Work that would stall the frame loop (making a large board takes seconds) done off the main
// thread and answered on it. A job is a plain function from one text to another, known by name,
// that touches nothing shared: on the desktop it runs on a worker thread of the game, in a browser
// in a separate worker module (which registers the same functions), so the game sees the same
// behaviour on both.
using BackgroundJobFunction = std::string (*)(const std::string& input);

// Makes a job known by name in this process; registering a name again replaces its function.
void RegisterBackgroundJob(const std::string& name, BackgroundJobFunction function);
// Runs a registered job on the calling thread. An unknown name throws std::invalid_argument
// "Unknown background job: " + name; the job's own errors pass through.
std::string RunBackgroundJob(const std::string& name, const std::string& input);
// Registers every job a separate worker module runs; defined by the program that builds that
// module (the browser's worker), which calls it before its first job.
void RegisterWorkerJobs();

// What a finished job gave: its output, or the message of the error it threw.
struct BackgroundJobAnswer {
    std::string output;
    std::string error;
    bool Failed() const { return !error.empty(); }
};

// A queue of jobs run one after the other off the main thread. Post and DeliverFinished are
// called on the main thread only; each answer reaches its callback from DeliverFinished, which
// the owner calls once a frame, never from the worker's thread. Destroying the queue drops the
// jobs not yet started and every answer not yet delivered, without waiting for the running job.
class BackgroundJobs {
public:
    using OnDone = std::function<void(const BackgroundJobAnswer& answer)>;

    BackgroundJobs();
    ~BackgroundJobs();
    BackgroundJobs(const BackgroundJobs&) = delete;
    BackgroundJobs& operator=(const BackgroundJobs&) = delete;

    void Post(const std::string& name, const std::string& input, OnDone onDone);
    // Calls the callbacks of the jobs answered since the last call, in the order they were posted.
    void DeliverFinished();
    // Jobs posted whose answer has not been delivered yet.
    std::size_t Pending() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bivo
