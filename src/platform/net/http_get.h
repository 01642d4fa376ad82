#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace bivo {

// What went wrong with a finished request: nothing, the network (no connection, timeout, reply
// too large, bad address) or the server (an HTTP status of 400 or more).
enum class HttpErrorKind { NONE, NETWORK_ERROR, HTTP_ERROR };

// Whether a reply that arrived whole with this status ends as an HTTP error.
inline bool IsHttpErrorStatus(long statusCode) {
    return statusCode >= 400;
}

struct HttpGetSettings {
    std::string url;
    // Request headers sent as given ("Content-Type", "application/json").
    std::vector<std::pair<std::string, std::string>> headers;
    // The whole request, connection included, ends after this many seconds.
    double timeoutSeconds = 5.0;
    // A reply body longer than this ends the request with a network error.
    std::size_t maxBodyBytes = 64 * 1024;
};

struct HttpGetResult {
    HttpErrorKind errorKind = HttpErrorKind::NONE;
    // Empty when the request worked; otherwise a short text for the log and the error report.
    std::string errorText;
    long statusCode = 0;
    std::string body;

    bool HasError() const { return errorKind != HttpErrorKind::NONE; }
};

// One HTTP GET running on its own worker thread (in a browser: the page's own fetch, which answers
// between frames on the one thread). The main thread polls IsDone() once per frame
// and reads Result() once it answers true. Only http and https are accepted, redirects are not
// followed, and the reply is buffered whole. Destroying the request cancels it promptly.
class HttpGetRequest {
public:
    static std::unique_ptr<HttpGetRequest> Start(HttpGetSettings settings);
    ~HttpGetRequest();
    HttpGetRequest(const HttpGetRequest&) = delete;
    HttpGetRequest& operator=(const HttpGetRequest&) = delete;

    bool IsDone() const { return done_.load(std::memory_order_acquire); }
    // The outcome; valid only once IsDone() answered true.
    const HttpGetResult& Result() const { return result_; }

private:
    explicit HttpGetRequest(HttpGetSettings settings);
    void Run();

    HttpGetSettings settings_;
    HttpGetResult result_;
    std::atomic<bool> done_{false};
    std::atomic<bool> cancelled_{false};
    std::thread worker_;
#ifdef __EMSCRIPTEN__
    // The browser build's request in flight (the desktop's runs on worker_).
    void* browserFetch_ = nullptr;
#endif
};

}  // namespace bivo
