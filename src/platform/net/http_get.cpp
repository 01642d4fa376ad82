/*
 * Performs one GET with libcurl on a worker thread and hands the outcome to the polling thread
 * through an atomic flag. Start builds the request and then launches Run, which collects
 * everything in a local result and publishes it once through `finish`. The other way, the
 * destructor raises cancelled_ and joins the worker, so the object always outlives the thread that
 * uses it.
 */
#include "platform/net/http_get.h"

#include <curl/curl.h>

#include <cmath>
#include <mutex>

namespace bivo {

namespace {

void InitializeCurlOnce() {
    // Global setup has to come before the first handle is made; call_once makes simultaneous first
    // requests wait until it has finished.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct BodySink {
    std::string* body;
    std::size_t maxBytes;
    bool overflowed = false;
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* userData) {
    auto* sink = static_cast<BodySink*>(userData);
    const std::size_t bytes = size * count;
    // Checked before appending, so the body never grows past the limit; a body of exactly maxBytes
    // is accepted. With a limit of 65536, 65000 bytes held and 600 arriving are refused.
    if (sink->body->size() + bytes > sink->maxBytes) {
        sink->overflowed = true;
        return 0;  // stops the transfer with a write error
    }
    sink->body->append(data, bytes);
    return bytes;
}

// Owns the easy and multi handles and the header list for the length of one transfer.
struct CurlTransfer {
    CURL* easy = curl_easy_init();
    CURLM* multi = curl_multi_init();
    curl_slist* headers = nullptr;

    ~CurlTransfer() {
        // The easy handle leaves the multi handle before either is cleaned up. The header list
        // goes last because libcurl keeps only a pointer to it.
        if (multi != nullptr && easy != nullptr) {
            curl_multi_remove_handle(multi, easy);
        }
        if (easy != nullptr) {
            curl_easy_cleanup(easy);
        }
        if (multi != nullptr) {
            curl_multi_cleanup(multi);
        }
        curl_slist_free_all(headers);
    }
};

}  // namespace

std::unique_ptr<HttpGetRequest> HttpGetRequest::Start(HttpGetSettings settings) {
    InitializeCurlOnce();
    // Plain new, because make_unique cannot reach the private constructor.
    std::unique_ptr<HttpGetRequest> request(new HttpGetRequest(std::move(settings)));
    // The thread starts only after construction is complete, and the raw pointer stays valid
    // because the destructor joins.
    request->worker_ = std::thread([raw = request.get()] { raw->Run(); });
    return request;
}

HttpGetRequest::HttpGetRequest(HttpGetSettings settings) : settings_(std::move(settings)) {}

HttpGetRequest::~HttpGetRequest() {
    cancelled_.store(true, std::memory_order_release);
    if (worker_.joinable()) {
        worker_.join();
    }
}

void HttpGetRequest::Run() {
    HttpGetResult result;
    CurlTransfer transfer;
    BodySink sink{&result.body, settings_.maxBodyBytes};

    // Each way out of Run calls this exactly once. The result is moved into place before done_ is
    // stored with release order; the acquire load in IsDone then guarantees that a reader who sees
    // true also sees the full result.
    const auto finish = [&](HttpErrorKind kind, std::string text) {
        result.errorKind = kind;
        result.errorText = std::move(text);
        result_ = std::move(result);
        done_.store(true, std::memory_order_release);
    };

    if (transfer.easy == nullptr || transfer.multi == nullptr) {
        finish(HttpErrorKind::NETWORK_ERROR, "Could not create the request");
        return;
    }
    for (const auto& [name, value] : settings_.headers) {
        transfer.headers = curl_slist_append(transfer.headers, (name + ": " + value).c_str());
    }
    // Seconds become whole milliseconds, 0.25 giving 250. The type must be long, since libcurl
    // reads these options through variable arguments.
    const long timeoutMs = std::lround(settings_.timeoutSeconds * 1000.0);
    CURL* easy = transfer.easy;
    curl_easy_setopt(easy, CURLOPT_URL, settings_.url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for timeouts, which do not mix with several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // The loopback address is always reached directly, never through a configured proxy.
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
    curl_multi_add_handle(transfer.multi, easy);

    // Drive the transfer in short polls so that a cancelled request ends within a poll.
    int running = 1;
    while (running > 0) {
        if (cancelled_.load(std::memory_order_acquire)) {
            finish(HttpErrorKind::NETWORK_ERROR, "Request cancelled");
            return;
        }
        if (curl_multi_perform(transfer.multi, &running) != CURLM_OK) {
            finish(HttpErrorKind::NETWORK_ERROR, "Request failed");
            return;
        }
        if (running > 0) {
            // Waits for network activity for at most 50 ms, then returns to the cancellation
            // check.
            curl_multi_poll(transfer.multi, nullptr, 0, 50, nullptr);
        }
    }

    CURLcode code = CURLE_OK;
    int pending = 0;
    // The transfer's own result arrives only as a message here; the code returned by
    // curl_multi_perform covers just the multi handle.
    while (CURLMsg* message = curl_multi_info_read(transfer.multi, &pending)) {
        if (message->msg == CURLMSG_DONE) {
            code = message->data.result;
        }
    }
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.statusCode);

    // Tested first because an overflow also leaves a write error in `code`, whose general text
    // would hide the real reason.
    if (sink.overflowed) {
        finish(HttpErrorKind::NETWORK_ERROR,
               "Reply larger than " + std::to_string(settings_.maxBodyBytes) + " bytes");
    } else if (code != CURLE_OK) {
        finish(HttpErrorKind::NETWORK_ERROR, curl_easy_strerror(code));
    } else if (IsHttpErrorStatus(result.statusCode)) {
        finish(HttpErrorKind::HTTP_ERROR, "HTTP status " + std::to_string(result.statusCode));
    } else {
        // A redirect such as 302 ends here too: it is not followed and its status is below 400.
        finish(HttpErrorKind::NONE, "");
    }
}

}  // namespace bivo
