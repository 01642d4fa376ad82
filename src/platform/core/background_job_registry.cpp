/*
 * Keeps one process-wide table of named job functions behind a mutex; jobs are registered first
 * and then run by name.
 */
#include <map>
#include <mutex>
#include <stdexcept>

#include "platform/core/background_jobs.h"

namespace bivo {

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, BackgroundJobFunction> jobs;
};

Registry& TheRegistry() {
    // Built on first use, so registering during static initialization works too.
    static Registry registry;
    return registry;
}

}  // namespace

void RegisterBackgroundJob(const std::string& name, BackgroundJobFunction function) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    // Registering a name again replaces its function.
    registry.jobs[name] = function;
}

std::string RunBackgroundJob(const std::string& name, const std::string& input) {
    BackgroundJobFunction function = nullptr;
    {
        Registry& registry = TheRegistry();
        std::lock_guard<std::mutex> lock(registry.mutex);
        const auto found = registry.jobs.find(name);
        if (found == registry.jobs.end()) {
            throw std::invalid_argument("Unknown background job: " + name);
        }
        function = found->second;
    }
    // Runs after the lock is released, so a job may take long or use the registry itself without
    // deadlock.
    return function(input);
}

}  // namespace bivo
